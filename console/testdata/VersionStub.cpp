// A program that only carries a version resource, for tests of version probes.
int main() { return 0; }
