#pragma once

// A name lookup that never answers, for testing what a fetch does while the
// resolver hangs (a configured name server that reads and never replies).
//
// Linking StuckResolver.cpp into a test puts its getaddrinfo() in front of the C
// library's: names under StuckResolver::Domain block until release() (or a
// generous safety limit), every other name is passed to the real resolver. Not on
// Windows, where nothing hangs and started() stays 0.
namespace StuckResolver {

inline constexpr const char* Domain = ".stuck.test";

// How many lookups of a stuck name have started, and how many still hang.
int started();
int hanging();
// Lets every lookup that hangs now fail with "name not known".
void release();

} // namespace StuckResolver
