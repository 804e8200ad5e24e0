/*
 * Turns the text of a data file into objects, components and assets in two passes. SplitLines cuts
 * the text into logical lines, joining physical lines while a bracket is open, with Tokenize
 * supplying the tokens. StructureParser then walks those lines, finds the owner of each by its
 * indentation, and hands values to ValueParser. ParseDataFile runs both passes and stops at the
 * first error, so a bad token near the end is reported before a wrong keyword near the start.
 * ParseDataValue skips the line handling and reads one value from a string.
 */
#include "core/data_parser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace pel {

std::string NumberText(double d) {
    char buf[40];
    // Whole numbers below 1e15 print without a fraction or exponent, at most 15 digits and a sign,
    // which fits the buffer. Others get nine significant digits: 2.5 gives "2.5" and 1e15 gives
    // "1e+15".
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", d);
    else
        std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}

std::string DataError::ToString() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

const char* DataValue::KindName() const {
    switch (kind) {
        case Kind::Number: return "number";
        case Kind::Bool: return "true/false";
        case Kind::String: return "string";
        case Kind::Word: return "word";
        case Kind::Tuple: return "tuple";
        case Kind::List: return "list";
        case Kind::Record: return "record";
        case Kind::Ref: return "reference";
        case Kind::Color: return "colour";
        case Kind::Rows: return "character grid";
    }
    return "value";
}

namespace {

// The smallest unit of the format. number counts only for Kind::Number and color only for
// Kind::Color, while text is filled for every kind, so error messages can quote it. line is the
// token's own physical line, which in a bracketed value may lie below the line where the value
// began.
struct Token {
    enum class Kind { Word, Number, String, Color, Punct };
    Kind kind;
    std::string text;
    double number = 0;
    Color color;
    int line = 0;
    // The kind is compared as well, so a quoted "(" is never taken for a bracket.
    bool Is(char c) const { return kind == Kind::Punct && text.size() == 1 && text[0] == c; }
};

// One statement of the file: its first physical line plus those joined to it by an open bracket.
// indent and line come from that first line. rows holds the grid rows that followed it, without
// their outer bars.
struct LogicalLine {
    int indent = 0;
    int line = 0;
    std::vector<Token> tokens;
    std::vector<std::string> rows;
};

// The excluded characters are white space and those Tokenize handles before it falls through to
// words. The two sets must agree: a character refused here but not handled there would give an
// empty word and stop Tokenize from advancing.
bool IsWordChar(char c) {
    return !std::isspace(static_cast<unsigned char>(c)) && c != '(' && c != ')' && c != '[' && c != ']' &&
           c != '{' && c != '}' && c != ',' && c != '=' && c != '"' && c != '@' && c != '#';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes the digits without the '#'. Three or four digits are the short form, six or eight the long
// one, and alpha is 1 when absent; any other length fails and leaves out untouched.
bool ParseColor(std::string_view hex, Color& out) {
    std::vector<int> d;
    for (char c : hex) {
        int v = HexDigit(c);
        if (v < 0) return false;
        d.push_back(v);
    }
    auto byte = [&](size_t i) { return float(d[i] * 16 + d[i + 1]) / 255.f; };
    // Times 17 doubles the digit: f gives 255 and 8 gives 136, so f80 is the same colour as
    // ff8800.
    auto nib = [&](size_t i) { return float(d[i] * 17) / 255.f; };
    if (d.size() == 6 || d.size() == 8) {
        out = {byte(0), byte(2), byte(4), d.size() == 8 ? byte(6) : 1.f};
        return true;
    }
    if (d.size() == 3 || d.size() == 4) {
        out = {nib(0), nib(1), nib(2), d.size() == 4 ? nib(3) : 1.f};
        return true;
    }
    return false;
}

bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char c = s[0];
    // The first character is checked because strtod would also accept words such as "inf" and
    // "nan", which must stay words.
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.')) return false;
    const char* b = s.c_str();
    char* end = nullptr;
    out = std::strtod(b, &end);
    // The whole token has to be used up, so "12abc" stays a word. An overflowing number such as
    // 1e999 becomes infinite and is refused as a number too.
    return end == b + s.size() && std::isfinite(out);
}

// Far deeper than any real content needs.
constexpr int kMaxValueNesting = 64;

// Kept as a double so that parsed numbers can be compared with it before they are narrowed to
// float.
constexpr double kFloatLimit = double(std::numeric_limits<float>::max());

// Tokenizes one physical line, appending to `out`. Returns false with `err` on a bad token.
bool Tokenize(std::string_view s, int line, std::vector<Token>& out, int& depth, std::string& err) {
    // depth belongs to the caller and is carried from one physical line to the next, which is how
    // SplitLines knows that a bracket is still open. Strings, by contrast, must close on the line
    // they start on.
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#') {
            // A '#' starts a comment only before white space, another '#' or the end of the line.
            // Anything else must be a colour, so "#fff" is a value and "# fff" is a remark.
            if (i + 1 >= s.size() || std::isspace(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '#') return true;
            size_t j = i + 1;
            while (j < s.size() && HexDigit(s[j]) >= 0) ++j;
            Token t{Token::Kind::Color, std::string(s.substr(i, j - i)), 0, {}, line};
            // The second test refuses a colour that runs straight into other word characters: in
            // "#fffx" the scan stops at x, and without the test the rest would become a separate
            // word.
            if (!ParseColor(s.substr(i + 1, j - i - 1), t.color) || (j < s.size() && IsWordChar(s[j]))) {
                err = "bad colour '" + std::string(s.substr(i, j - i)) + "' (use #rrggbb or #rrggbbaa; comments need a space after #)";
                return false;
            }
            out.push_back(t);
            i = j;
            continue;
        }
        if (c == '"') {
            std::string text;
            size_t j = i + 1;
            bool closed = false;
            while (j < s.size()) {
                char d = s[j];
                if (d == '\\' && j + 1 < s.size()) {
                    char e = s[j + 1];
                    // Only n and t have a special meaning; after a backslash any other character
                    // stands for itself, which is how a quote or a backslash gets into a string. A
                    // backslash at the very end of the line has no partner and leaves the string
                    // unterminated.
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    j += 2;
                    continue;
                }
                if (d == '"') {
                    closed = true;
                    ++j;
                    break;
                }
                text += d;
                ++j;
            }
            if (!closed) {
                err = "unterminated string";
                return false;
            }
            out.push_back({Token::Kind::String, text, 0, {}, line});
            i = j;
            continue;
        }
        if (std::string_view("()[]{},=@").find(c) != std::string_view::npos) {
            // The 64th open bracket passes and the 65th is refused. The increment runs only for
            // opening brackets, because the test before it decides first.
            if ((c == '(' || c == '[' || c == '{') && ++depth > kMaxValueNesting) {
                // Values are read recursively; a runaway file must not run the reader off its stack.
                err = "lists, records and tuples nest more than " + std::to_string(kMaxValueNesting) + " deep";
                return false;
            }
            if (c == ')' || c == ']' || c == '}') {
                // Only the count is kept, not the kind of bracket. "(1]" balances here and is
                // refused later by ValueParser, which knows which closer it waits for.
                if (--depth < 0) {
                    err = std::string("unmatched '") + c + "'";
                    return false;
                }
            }
            out.push_back({Token::Kind::Punct, std::string(1, c), 0, {}, line});
            ++i;
            continue;
        }
        // The character at i is a word character here, since all others were handled above, so the
        // word has at least one character and the loop always advances.
        size_t j = i;
        while (j < s.size() && IsWordChar(s[j])) ++j;
        Token t{Token::Kind::Word, std::string(s.substr(i, j - i)), 0, {}, line};
        if (ParseNumber(t.text, t.number)) t.kind = Token::Kind::Number;
        out.push_back(t);
        i = j;
    }
    return true;
}

// Recursive-descent reader for one value, starting at a given token. It keeps a reference to the
// tokens, so they must outlive it. After a successful Parse, pos() is the first token not used;
// the callers check it to catch leftovers. Recursion goes one level per bracket, and Tokenize has
// already bounded that depth.
class ValueParser {
public:
    ValueParser(const std::vector<Token>& toks, size_t pos) : t_(toks), p_(pos) {}
    size_t pos() const { return p_; }
    const std::string& error() const { return err_; }
    int errorLine() const { return errLine_; }

    bool Parse(DataValue& v) {
        if (p_ >= t_.size()) return Fail(t_.empty() ? 0 : t_.back().line, "missing value");
        const Token& k = t_[p_];
        // Clears whatever the caller's value held, since the branches below set only the members
        // their kind needs.
        v = {};
        v.line = k.line;
        switch (k.kind) {
            case Token::Kind::Number:
                v.kind = DataValue::Kind::Number;
                v.number = k.number;
                ++p_;
                return true;
            case Token::Kind::String:
                v.kind = DataValue::Kind::String;
                v.text = k.text;
                ++p_;
                return true;
            case Token::Kind::Color:
                v.kind = DataValue::Kind::Color;
                v.color = k.color;
                ++p_;
                return true;
            case Token::Kind::Word:
                ++p_;
                // Only the bare words become booleans; a quoted "true" was tokenized as a string
                // and stays text.
                if (k.text == "true" || k.text == "false") {
                    v.kind = DataValue::Kind::Bool;
                    v.boolean = k.text == "true";
                } else {
                    v.kind = DataValue::Kind::Word;
                    v.text = k.text;
                }
                return true;
            case Token::Kind::Punct: break;
        }
        // The name keeps its text whatever its token kind, so @12 refers to an object named "12",
        // and a quoted name may contain spaces.
        if (k.Is('@')) {
            ++p_;
            if (p_ >= t_.size() || (t_[p_].kind != Token::Kind::Word && t_[p_].kind != Token::Kind::String &&
                                    t_[p_].kind != Token::Kind::Number))
                return Fail(k.line, "'@' must be followed by an object name");
            v.kind = DataValue::Kind::Ref;
            v.text = t_[p_].text;
            ++p_;
            return true;
        }
        // Tuples and lists differ only in brackets and kind. Both may be empty, and one comma
        // before the closer is accepted: "(1, 2,)" has two items. Items without a comma between
        // them are an error. A missing closer is reported on the line of the opening bracket.
        if (k.Is('(') || k.Is('[')) {
            char close = k.Is('(') ? ')' : ']';
            v.kind = k.Is('(') ? DataValue::Kind::Tuple : DataValue::Kind::List;
            ++p_;
            while (true) {
                if (p_ >= t_.size()) return Fail(k.line, std::string("missing '") + close + "'");
                if (t_[p_].Is(close)) {
                    ++p_;
                    return true;
                }
                DataValue item;
                if (!Parse(item)) return false;
                v.items.push_back(std::move(item));
                if (p_ < t_.size() && t_[p_].Is(',')) {
                    ++p_;
                } else if (p_ < t_.size() && !t_[p_].Is(close)) {
                    return Fail(t_[p_].line, std::string("expected ',' or '") + close + "' but found '" + t_[p_].text + "'");
                }
            }
        }
        // Members are kept in the order written, and a repeated name is stored again, not merged.
        if (k.Is('{')) {
            v.kind = DataValue::Kind::Record;
            ++p_;
            while (true) {
                if (p_ >= t_.size()) return Fail(k.line, "missing '}'");
                if (t_[p_].Is('}')) {
                    ++p_;
                    return true;
                }
                const Token& key = t_[p_];
                if (key.kind != Token::Kind::Word && key.kind != Token::Kind::String && key.kind != Token::Kind::Number)
                    return Fail(key.line, "expected a member name in a record but found '" + key.text + "'");
                ++p_;
                if (p_ >= t_.size() || !t_[p_].Is('=')) return Fail(key.line, "expected '=' after '" + key.text + "'");
                ++p_;
                DataValue item;
                if (!Parse(item)) return false;
                v.fields.push_back({key.text, std::move(item)});
                // The comma is optional here, unlike in lists, so a record spread over several
                // lines can put one member on each: "{a = 1 b = 2}" gives two fields.
                if (p_ < t_.size() && t_[p_].Is(',')) ++p_;
            }
        }
        return Fail(k.line, "unexpected '" + k.text + "'");
    }

private:
    bool Fail(int line, std::string msg) {
        // The first failure wins, so a later one cannot replace the message or its line.
        if (err_.empty()) {
            err_ = std::move(msg);
            errLine_ = line;
        }
        return false;
    }
    const std::vector<Token>& t_;
    size_t p_;
    std::string err_;
    int errLine_ = 0;
};

// First pass: fills out with logical lines and stops at the first error. Blank lines and lines
// holding only a comment produce nothing, so they neither end a grid nor affect nesting.
bool SplitLines(std::string_view text, const std::string& file, std::vector<LogicalLine>& out,
                std::vector<DataError>& errors) {
    int lineNo = 0;
    size_t pos = 0;
    int depth = 0;
    LogicalLine* open = nullptr;  // a logical line continued inside brackets
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;  // tolerate a UTF-8 byte-order mark
    // The <= lets a last line without a newline through. After the final line pos becomes size +
    // 1, which ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        size_t ind = 0;
        while (ind < raw.size() && (raw[ind] == ' ' || raw[ind] == '\t')) ++ind;
        // When the line has no tab, find gives npos, which is never below ind. Tabs after the
        // first other character are accepted.
        if (raw.find('\t') < ind) {
            errors.push_back({file, lineNo, "use spaces, not tabs, for indentation"});
            return false;
        }
        std::string_view body = raw.substr(ind);
        // Rows are taken before tokenizing, so '#', quotes and brackets inside a grid are plain
        // characters. Inside an open bracket a leading '|' is not a row.
        if (!open && !body.empty() && body[0] == '|') {
            size_t last = body.find_last_not_of(' ');
            // Spaces after the closing bar are ignored, those between the bars are kept: "|a b|  "
            // gives the row "a b". A single '|' has last == 0 and is refused, while "||" is an
            // empty row.
            if (last == 0 || body[last] != '|') {
                errors.push_back({file, lineNo, "a grid row must start and end with '|'"});
                return false;
            }
            if (out.empty() || out.back().tokens.empty() ||
                !(out.back().tokens.back().kind == Token::Kind::Word && out.back().tokens.back().text.back() == ':')) {
                errors.push_back({file, lineNo, "a grid row must follow a 'field:' line"});
                return false;
            }
            out.back().rows.emplace_back(body.substr(1, last - 1));
            continue;
        }
        std::vector<Token> toks;
        std::string err;
        if (!Tokenize(body, lineNo, toks, depth, err)) {
            errors.push_back({file, lineNo, err});
            return false;
        }
        if (open) {
            open->tokens.insert(open->tokens.end(), toks.begin(), toks.end());
        } else if (!toks.empty()) {
            out.push_back({int(ind), lineNo, std::move(toks), {}});
            // Points into out, which is safe to hold because nothing is pushed to out while a line
            // is open: continuation tokens are appended to this entry, and rows are not
            // recognised.
            open = &out.back();
        }
        if (depth == 0) open = nullptr;
    }
    if (depth > 0 && open) {
        errors.push_back({file, open->line, "a bracket opened here is never closed"});
        return false;
    }
    return true;
}

// Second pass: builds the declarations from the logical lines. stack_ holds the enclosing objects,
// with a component or asset on top while its fields are read. The file name, output and error list
// are held by reference and must outlive the parser.
class StructureParser {
public:
    StructureParser(const std::string& file, DataFile& out, std::vector<DataError>& errors)
        : file_(file), out_(out), errors_(errors) {}

    bool Run(std::vector<LogicalLine>& lines) {
        // Popping every context at the same or a deeper indent leaves the line's owner on top.
        // With an object at 0 and a component at 2, a line at 4 is a field of the component;
        // another line at 2 pops the component and belongs to the object.
        for (auto& l : lines) {
            while (!stack_.empty() && stack_.back().indent >= l.indent) stack_.pop_back();
            if (!Line(l)) return false;
        }
        return true;
    }

private:
    // Exactly one of object and component is set in each context that Line pushes. The component
    // pointer also serves assets, which are stored as the same type.
    struct Ctx {
        int indent;
        ObjectDecl* object = nullptr;
        ComponentDecl* component = nullptr;
    };

    bool Error(int line, std::string msg) {
        errors_.push_back({file_, line, std::move(msg)});
        return false;
    }

    static bool WordAt(const LogicalLine& l, size_t i, std::string& out) {
        if (i >= l.tokens.size()) return false;
        const Token& t = l.tokens[i];
        if (t.kind != Token::Kind::Word && t.kind != Token::Kind::String && t.kind != Token::Kind::Number) return false;
        out = t.text;
        return true;
    }

    // Reads a value that must fill the rest of the line from token i; anything left after it is an
    // error.
    bool ValueAt(const LogicalLine& l, size_t i, DataValue& v) {
        ValueParser vp(l.tokens, i);
        if (!vp.Parse(v)) return Error(vp.errorLine() ? vp.errorLine() : l.line, vp.error());
        if (vp.pos() != l.tokens.size())
            return Error(l.tokens[vp.pos()].line, "unexpected '" + l.tokens[vp.pos()].text + "' after the value");
        return true;
    }

    // `limit` bounds every coordinate; beyond a float's range a number would become an infinity.
    bool Vec3At(const LogicalLine& l, size_t i, Vec3& out, const char* what, double limit) {
        DataValue v;
        if (!ValueAt(l, i, v)) return false;
        if (v.kind != DataValue::Kind::Tuple || v.items.size() < 2 || v.items.size() > 3)
            return Error(l.line, std::string(what) + " needs (x, y) or (x, y, z)");
        float c[3] = {0, 0, 0};
        for (size_t k = 0; k < v.items.size(); ++k) {
            if (v.items[k].kind != DataValue::Kind::Number) return Error(l.line, std::string(what) + " needs numbers");
            if (!WithinLimit(v.items[k], what, limit)) return false;
            c[k] = float(v.items[k].number);
        }
        out = {c[0], c[1], c[2]};
        return true;
    }

    bool WithinLimit(const DataValue& n, const char* what, double limit) {
        if (std::fabs(n.number) <= limit) return true;
        // The limit passed in also picks the message: one tighter than float's range is the
        // position bound, the other means the number cannot be stored.
        if (limit < kFloatLimit)
            return Error(n.line, std::string(what) + " " + NumberText(n.number) + " lies beyond " + NumberText(limit) +
                                     " either way, the farthest a position can be");
        return Error(n.line, std::string(what) + " " + NumberText(n.number) + ": number too large");
    }

    bool Line(LogicalLine& l) {
        Ctx* top = stack_.empty() ? nullptr : &stack_.back();
        std::string kw;
        // Safe without a check, since SplitLines stores only lines that have at least one token.
        const Token& first = l.tokens[0];
        // Comes before the keyword tests, so a component may have fields named "at", "tag" or
        // "object".
        if (top && top->component) return FieldLine(l, *top->component);
        if (first.kind != Token::Kind::Word) return Error(l.line, "expected a keyword but found '" + first.text + "'");
        kw = first.text;
        ObjectDecl* parent = top ? top->object : nullptr;

        if (kw == "object" || kw == "instance" || kw == "child") {
            ObjectDecl d;
            d.line = l.line;
            std::string name;
            if (!WordAt(l, 1, name)) return Error(l.line, "'" + kw + "' needs a name");
            if (kw == "object") {
                d.kind = ObjectDecl::Kind::Object;
                d.name = name;
                if (l.tokens.size() > 2) return Error(l.line, "unexpected '" + l.tokens[2].text + "' after the object name");
            } else if (kw == "instance") {
                d.kind = ObjectDecl::Kind::Instance;
                d.templatePath = name;
                if (l.tokens.size() > 2) {
                    std::string as;
                    if (!WordAt(l, 2, as) || as != "as" || !WordAt(l, 3, d.name) || l.tokens.size() > 4)
                        return Error(l.line, "expected 'instance TEMPLATE [as NAME]'");
                }
            } else {
                // Instances and other overrides may hold a child line, so overrides can reach
                // deeper levels of a template; a plain object may not.
                if (!parent || parent->kind == ObjectDecl::Kind::Object)
                    return Error(l.line, "'child' overrides a child of an instance and belongs inside one");
                d.kind = ObjectDecl::Kind::Override;
                d.name = name;
            }
            auto& list = parent ? parent->children : out_.objects;
            list.push_back(std::move(d));
            // The pointer stays valid while it is on the stack. A list grows only when its owner
            // is on top, or when the stack is empty for top-level objects, and by then earlier
            // siblings have been popped.
            stack_.push_back({l.indent, &list.back(), nullptr});
            return true;
        }
        if (kw == "asset") {
            if (parent) return Error(l.line, "'asset' belongs at the top of a data-asset file");
            ComponentDecl c;
            c.line = l.line;
            if (!WordAt(l, 1, c.type) || l.tokens.size() > 2) return Error(l.line, "expected 'asset TYPE'");
            out_.assets.push_back(std::move(c));
            stack_.push_back({l.indent, nullptr, &out_.assets.back()});
            return true;
        }
        // From here on the keywords describe an enclosing object. At the top level even a valid
        // one such as "tag" ends in this error.
        if (!parent) return Error(l.line, "unknown keyword '" + kw + "' (expected object, instance or asset)");

        if (kw == "component") {
            ComponentDecl c;
            c.line = l.line;
            if (!WordAt(l, 1, c.type)) return Error(l.line, "'component' needs a type name");
            if (l.tokens.size() > 2) {
                std::string flag;
                if (!WordAt(l, 2, flag) || flag != "disabled" || l.tokens.size() > 3)
                    return Error(l.line, "expected 'component TYPE [disabled]'");
                c.disabled = true;
            }
            parent->components.push_back(std::move(c));
            stack_.push_back({l.indent, nullptr, &parent->components.back()});
            return true;
        }
        // This and the keywords below set a property and push no context, so a following line with
        // a deeper indent still belongs to the same object. When one is repeated, the last value
        // stands.
        if (kw == "tag") {
            std::string tag;
            if (!WordAt(l, 1, tag) || l.tokens.size() > 2) return Error(l.line, "expected 'tag NAME'");
            parent->tag = tag;
            return true;
        }
        if (kw == "inactive" || kw == "active") {
            if (l.tokens.size() > 1) return Error(l.line, "'" + kw + "' takes nothing after it");
            parent->active = kw == "active";
            return true;
        }
        if (kw == "at") {
            Vec3 p;
            if (!Vec3At(l, 1, p, "'at'", kMaxContentPosition)) return false;
            parent->position = p;
            return true;
        }
        if (kw == "scale") {
            Vec3 p;
            if (!Vec3At(l, 1, p, "'scale'", kFloatLimit)) return false;
            if (l.tokens.size() > 1 && l.tokens[1].Is('(')) {
                // a 2-D scale keeps z at 1
                DataValue v;
                // Vec3At does not tell whether it saw two or three numbers, so the tuple is read
                // again to count them. The result needs no check because the same tokens have just
                // been accepted. For "(2, 3)" the scale becomes 2, 3, 1.
                ValueAt(l, 1, v);
                if (v.items.size() == 2) p.z = 1;
            }
            parent->scale = p;
            return true;
        }
        if (kw == "rotation") {
            DataValue v;
            if (!ValueAt(l, 1, v)) return false;
            if (v.kind != DataValue::Kind::Number) return Error(l.line, "'rotation' needs a number of degrees");
            if (!WithinLimit(v, "'rotation'", kFloatLimit)) return false;
            parent->rotation = float(v.number);
            return true;
        }
        return Error(l.line, "unknown keyword '" + kw + "'");
    }

    // Reads a line inside a component or asset, either "name:" with grid rows below it or "name =
    // value". Fields are appended in file order, and a repeated name is kept as a second entry.
    bool FieldLine(LogicalLine& l, ComponentDecl& c) {
        const Token& name = l.tokens[0];
        if (name.kind != Token::Kind::Word) return Error(l.line, "expected a field name but found '" + name.text + "'");
        FieldAssign f;
        f.line = l.line;
        // A lone ':' has no name and is not a grid field. A "name:" line without rows is accepted
        // and gives an empty grid.
        if (l.tokens.size() == 1 && name.text.size() > 1 && name.text.back() == ':') {
            f.name = name.text.substr(0, name.text.size() - 1);
            f.value.kind = DataValue::Kind::Rows;
            f.value.rows = l.rows;
            f.value.line = l.line;
            c.fields.push_back(std::move(f));
            return true;
        }
        // SplitLines looks only at the last token of the line above, so rows under "a = b:" get
        // through there and are caught here.
        if (!l.rows.empty()) return Error(l.line, "grid rows must follow a 'field:' line");
        if (l.tokens.size() < 2 || !l.tokens[1].Is('='))
            return Error(l.line, "expected 'field = value' in " + c.type + " (or a keyword at a shallower indent)");
        f.name = name.text;
        if (!ValueAt(l, 2, f.value)) return false;
        c.fields.push_back(std::move(f));
        return true;
    }

    const std::string& file_;
    DataFile& out_;
    std::vector<DataError>& errors_;
    std::vector<Ctx> stack_;
};

}  // namespace

// Clears out first but only appends to errors, so one list can collect the errors of several
// files. After a failure in the second pass, out still holds the declarations read up to that
// point, so callers must go by the return value.
bool ParseDataFile(std::string_view text, const std::string& fileName, DataFile& out, std::vector<DataError>& errors) {
    out = {};
    out.fileName = fileName;
    std::vector<LogicalLine> lines;
    size_t before = errors.size();
    if (!SplitLines(text, fileName, lines, errors)) return false;
    StructureParser sp(fileName, out, errors);
    if (!sp.Run(lines)) return false;
    return errors.size() == before;
}

bool ParseDataValue(std::string_view text, DataValue& out, std::string& error) {
    std::vector<Token> toks;
    // Not checked afterwards: a bracket left open is reported by ValueParser as a missing closer.
    int depth = 0;
    if (!Tokenize(text, 1, toks, depth, error)) return false;
    ValueParser vp(toks, 0);
    if (!vp.Parse(out)) {
        error = vp.error();
        return false;
    }
    if (vp.pos() != toks.size()) {
        error = "unexpected '" + toks[vp.pos()].text + "' after the value";
        return false;
    }
    return true;
}

}  // namespace pel
