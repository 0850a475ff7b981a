// Placeholder unit so the game library always has a source while it grows.
namespace miravel { int edition_marker = 0; }
