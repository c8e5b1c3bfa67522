// Placeholder until the start-up code lands (it replaces this file).
int main() { return 0; }
