// The floor check programs link one floor whole with only the floors below it; they are built, never
// run, so that a call reaching up a floor shows as a link error.
int main() { return 0; }
