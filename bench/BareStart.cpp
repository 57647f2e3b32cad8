// Starts and exits: the floor under any program's start-up on this machine.
int main() {
    return 0;
}
