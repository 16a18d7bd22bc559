#include "kiln/base/json_fault.h"

#include <algorithm>
#include <set>

namespace kiln {
namespace {

using Json = nlohmann::json;

// nlohmann's own document builder, with a depth count in front. Parse errors (overflowing
// numbers included) are kept with their byte offset instead of being thrown. Given a list, it
// also notes every key that repeats within its object.
class BoundedDocumentBuilder {
public:
    BoundedDocumentBuilder(Json& root, std::vector<std::string>* repeatedKeys)
        : builder_(root, false), repeatedKeys_(repeatedKeys) {}

    bool null() { return value() && builder_.null(); }
    bool boolean(bool value) { return this->value() && builder_.boolean(value); }
    bool number_integer(Json::number_integer_t value) {
        return this->value() && builder_.number_integer(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return this->value() && builder_.number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const std::string& text) {
        return this->value() && builder_.number_float(value, text);
    }
    bool string(std::string& value) { return this->value() && builder_.string(value); }
    bool binary(Json::binary_t& value) { return this->value() && builder_.binary(value); }
    bool key(std::string& value) {
        if (repeatedKeys_) noteKey(value);
        return builder_.key(value);
    }
    bool start_object(std::size_t size) {
        return value() && enter(false) && builder_.start_object(size);
    }
    bool end_object() {
        leave();
        return builder_.end_object();
    }
    bool start_array(std::size_t size) {
        return value() && enter(true) && builder_.start_array(size);
    }
    bool end_array() {
        leave();
        return builder_.end_array();
    }
    bool parse_error(std::size_t byte, const std::string& token, const Json::exception& error) {
        // nlohmann counts the bytes read, the offending one included. A number out of range is
        // reported after it was read whole: point at its start instead.
        const bool wholeToken = dynamic_cast<const Json::out_of_range*>(&error) != nullptr;
        errorOffset_ = wholeToken ? byte - std::min(byte, token.size()) : (byte > 0 ? byte - 1 : 0);
        errorText_ = error.what();
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t errorOffset() const { return errorOffset_; }
    const std::string& errorText() const { return errorText_; }

private:
    // An object or array being read, kept only while repeated keys are looked for.
    struct Container {
        bool array = false;
        std::size_t elements = 0;    // an array's elements so far
        std::string key;             // an object's latest key
        std::set<std::string> keys;  // an object's keys so far
    };

    // Every value counts as one more element of the array it stands in.
    bool value() {
        if (repeatedKeys_ && !open_.empty() && open_.back().array) ++open_.back().elements;
        return true;
    }
    bool enter(bool array) {
        if (++depth_ > kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        if (repeatedKeys_) open_.push_back({array, 0, {}, {}});
        return true;
    }
    void leave() {
        --depth_;
        if (repeatedKeys_ && !open_.empty()) open_.pop_back();
    }
    void noteKey(const std::string& name) {
        Container& object = open_.back();
        if (!object.keys.insert(name).second) {
            std::string pointer;
            for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
                pointer += '/';
                pointer += open_[i].array ? std::to_string(open_[i].elements - 1)
                                          : jsonPointerToken(open_[i].key);
            }
            repeatedKeys_->push_back(pointer + "/" + jsonPointerToken(name));
        }
        object.key = name;
    }

    nlohmann::detail::json_sax_dom_parser<Json> builder_;
    std::vector<std::string>* repeatedKeys_;
    std::vector<Container> open_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::size_t errorOffset_ = 0;
    std::string errorText_;
};

void locate(std::string_view text, std::size_t offset, JsonParseFault& fault) {
    offset = std::min(offset, text.size());
    fault.line = 1;
    fault.column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++fault.line;
            fault.column = 1;
        } else {
            ++fault.column;
        }
    }
}

// Where the first bracket beyond the depth limit opens, skipping brackets inside strings.
std::size_t offsetBeyondDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// nlohmann's message without its "[json.exception.parse_error.101] parse error at line 1,
// column 2: " prefix: the position is given as line and column already.
std::string reasonOf(const std::string& what) {
    const std::size_t bracket = what.find("] ");
    std::size_t start = bracket == std::string::npos ? 0 : bracket + 2;
    if (what.compare(start, 11, "parse error") == 0) {
        const std::size_t colon = what.find(": ", start);
        if (colon != std::string::npos) start = colon + 2;
    }
    return what.substr(start);
}

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, JsonParseFault& fault,
                                        std::vector<std::string>* repeatedKeys) {
    Json document;
    BoundedDocumentBuilder builder(document, repeatedKeys);
    try {
        if (Json::sax_parse(text, &builder)) return document;
    } catch (const Json::exception& error) {
        // Only conversions the builder does itself can still throw; they have no position.
        fault = {1, 1, reasonOf(error.what())};
        return std::nullopt;
    }
    if (builder.tooDeep()) {
        locate(text, offsetBeyondDepth(text), fault);
        fault.reason = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } else {
        locate(text, builder.errorOffset(), fault);
        fault.reason = reasonOf(builder.errorText());
    }
    return std::nullopt;
}

std::string jsonPointerToken(std::string_view name) {
    std::string token;
    for (char c : name) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

std::string describeFault(const std::string& displayName, const JsonParseFault& fault) {
    return displayName + ":" + std::to_string(fault.line) + ":" + std::to_string(fault.column) +
           ": " + fault.reason;
}

}  // namespace kiln
