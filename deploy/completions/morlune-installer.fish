# fish completion for morlune-installer
set -l actions install uninstall status
complete -c morlune-installer -f
complete -c morlune-installer -n "not __fish_seen_subcommand_from $actions" -a install -d 'Install, or bring an install up to date'
complete -c morlune-installer -n "not __fish_seen_subcommand_from $actions" -a uninstall -d 'Take everything out again'
complete -c morlune-installer -n "not __fish_seen_subcommand_from $actions" -a status -d 'Tell what is installed'
complete -c morlune-installer -l dry-run -d 'Only tell what would change'
complete -c morlune-installer -l json -d 'Report as one JSON document'
complete -c morlune-installer -l quiet -d 'Print only failures'
complete -c morlune-installer -s h -l help -d 'Print a short usage'
complete -c morlune-installer -l version -d 'Print the version'
