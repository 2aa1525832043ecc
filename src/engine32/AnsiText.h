#pragma once

#include <optional>
#include <string>

// The engine is an ANSI interface: texts reach it in the system's ANSI code page. The launcher
// speaks UTF-8 to the bridge.

// UTF-8 to the ANSI code page. S and T with a comma below become their cedilla forms, as the
// launcher writes them in its own files; empty when any other character has no place in the
// code page (Windows would put "?" or a look-alike letter there) or the text is not UTF-8.
std::optional<std::string> toAnsi(const std::string& utf8);

// The ANSI code page to UTF-8; every byte has a character.
std::string fromAnsi(const std::string& ansi);
