// Keeps a library target valid while its folders are still empty.
namespace cb::detail {
void libraryAnchor() {}
}
