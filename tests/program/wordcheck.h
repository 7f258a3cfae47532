#pragma once

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// Whether the word stands in the text, not as part of a longer name (an X
// error's name, say, among the lines a program wrote).
inline bool hasWord(const std::string& text, const std::string& word) {
    const auto isNameCharacter = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    };
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const size_t after = at + word.size();
        if ((at == 0 || !isNameCharacter(text[at - 1])) &&
            (after == text.size() || !isNameCharacter(text[after]))) {
            return true;
        }
    }
    return false;
}

// The words of a command line, such as a server's options "-listen tcp".
inline std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

} // namespace testsupport
