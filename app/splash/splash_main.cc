// Replaced by the real splash program.
int main() { return 0; }
