#pragma once

// The kinds of template a level record may name (TemplateInfo::kind). A field takes only its
// own kind: copying a template of another kind runs that template's behaviours (a path set
// takes over the scene's paths), so it is refused when the record is loaded.
namespace TemplateKinds {

inline constexpr const char* BOARD = "board";
inline constexpr const char* ONE_PATH_SET = "one-path set";
inline constexpr const char* TWO_PATH_SET = "two-path set";
// An object only a position is taken from.
inline constexpr const char* MARKER = "marker";
inline constexpr const char* BOSS = "boss";
inline constexpr const char* BLOCK_CHARACTER = "block character";
// Creatures, platforms and obstacles of a boss level's scene.
inline constexpr const char* SCENERY = "scenery";

}  // namespace TemplateKinds
