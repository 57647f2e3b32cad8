# bash completion for morlune-installer
_morlune_installer() {
    local current=${COMP_WORDS[COMP_CWORD]} word verb=""
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        case $word in
            --help | -h | --version) return ;;
            install | uninstall | status) verb=$word ;;
        esac
    done
    local words="--dry-run --json --quiet"
    if [[ -z $verb ]]; then
        words="install uninstall status $words"
        ((COMP_CWORD == 1)) && words="$words --help --version"
    fi
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$current")
}
complete -F _morlune_installer morlune-installer
