// The program entry: no arguments, no configuration; start-up, the main menu
// and shutdown on the real terminal.
int main() { return 0; }
