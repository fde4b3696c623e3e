// A file of the outside library's name that lacks both of its exports.
extern "C" int PellvaneVersion() { return 1; }
