#pragma once
// The version note every program of ours carries, so that CUtil::GetFileVersionNumbers can
// tell the version of a program file without running it (the update helpers compare the
// installed programs with those of an update).
//
// It is an ELF note in the section ".note.korvinax.version": name "Korvinax", type 1, and as
// description four 32-bit numbers major, minor, release, build in the byte order of the
// file. The build makes it from the project's VERSION in a generated source
// (util/VersionNote.cpp.in); each program links that object (korvinax_version_note). Files
// without the note (other programs, pictures, texts) have no version.

#include <cstdint>

namespace VersionNote {

inline constexpr char kName[] = "Korvinax";
inline constexpr std::uint32_t kType = 1;
inline constexpr std::uint32_t kNumbers = 4;

/// The note as it lies in the file (every field 4-byte aligned, the name padded).
struct Layout
{
    std::uint32_t nameSize;
    std::uint32_t descriptionSize;
    std::uint32_t type;
    char name[12];
    std::uint32_t numbers[kNumbers]; // major, minor, release, build
};
static_assert(sizeof(Layout) == 40);

} // namespace VersionNote
