#pragma once

#include <string>
#include <vector>

namespace morlune {

namespace ILang {
// True when the user's first preferred language is Chinese. Decided once per process.
bool isZH();
}  // namespace ILang

// The Chinese text when the user reads Chinese, else the English one.
inline const std::string& L(const std::string& zh, const std::string& en) {
    return ILang::isZH() ? zh : en;
}

// A list of names as a user reads it: joined with "、" in Chinese and ", " in English.
std::string joinNames(const std::vector<std::string>& names);

}  // namespace morlune
