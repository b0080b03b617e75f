// The module description the library carries in its binary.
namespace ts::core {

[[gnu::used]] extern const char module_description[] = "Tessella v 1.5 DLL";

}  // namespace ts::core
