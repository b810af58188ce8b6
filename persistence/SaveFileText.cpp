// SaveFileText: whole-file reads and a JSON parse that keeps the parser's message instead of throwing.
#include "persistence/SaveFileText.h"

#include "core/platform/Platform.h"

#include <cstdio>

namespace {

using nlohmann::json;

// The DOM builder of the JSON library, keeping the parser's message instead of throwing it.
class QuietDomParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    explicit QuietDomParser(json& target) : json_sax_dom_parser(target, false) {}

    template <class Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& error) {
        m_Message = error.what();
        return false;
    }

    std::string m_Message;  // empty while nothing went wrong
};

} // namespace

namespace SaveFileText {

std::optional<std::string> ReadFileBytes(const std::string& path, std::uintmax_t maxBytes, bool& tooLarge) {
    tooLarge = false;
    std::FILE* file = Platform::OpenFileForReading(path);
    if (!file) return std::nullopt;
    std::string text;
    char buffer[16384];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (text.size() + count > maxBytes) {
            tooLarge = true;
            text.clear();
            break;
        }
        text.append(buffer, count);
    }
    std::fclose(file);
    return text;
}

bool ParseJson(const std::string& text, json& root, std::string& message) {
    QuietDomParser parser(root);
    if (!json::sax_parse(text, &parser) || root.is_discarded()) {
        message = parser.m_Message.empty() ? std::string("the text is not JSON") : parser.m_Message;
        return false;
    }
    return true;
}

} // namespace SaveFileText
