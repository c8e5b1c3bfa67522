// Placeholder until the saver shell lands (it removes this file).
namespace strolla2_placeholder {
int Unused() { return 0; }
}  // namespace strolla2_placeholder
