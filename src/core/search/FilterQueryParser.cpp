#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/DateTime.h"
#include "search/FilterQuery.h"
#include "search/FilterText.h"

namespace tallowin {
namespace {

constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();

enum class Field : std::uint8_t { Text, Type, Race, Rating, Length, Date };

using R = FilterRecord;

struct FieldName {
    std::string_view name;
    Field field;
    // Text fields: the part of the record searched, and how long it tends to be (the rank of
    // its test: shorter texts are searched first).
    R::Bound from = R::kFileNameStart;
    R::Bound to = R::kTextEnd;
    int cost = 0;
    // Compared fields: the number of the record.
    std::int32_t R::*number = nullptr;
};

constexpr FieldName kFields[] = {
    {"p", Field::Text, R::kWinnersStart, R::kTextEnd, 3},
    {"w", Field::Text, R::kWinnersStart, R::kLosersStart, 2},
    {"l", Field::Text, R::kLosersStart, R::kTextEnd, 2},
    {"map", Field::Text, R::kMapStart, R::kVersionStart, 1},
    {"file", Field::Text, R::kPathStart, R::kMapStart, 4},
    {"c", Field::Text, R::kCommentsStart, R::kWinnersStart, 4},
    {"type", Field::Type, {}, {}, 0, &R::gameType},
    {"race", Field::Race},
    {"rating", Field::Rating, {}, {}, 0, &R::rating},
    {"length", Field::Length, {}, {}, 0, &R::lengthSeconds},
    {"date", Field::Date, {}, {}, 0, &R::day},
};
// Plain words and phrases.
constexpr FieldName kAnywhere = {"", Field::Text, R::kFileNameStart, R::kTextEnd, 5};

bool Compares(Field f) { return f == Field::Rating || f == Field::Length || f == Field::Date; }

// A comparison, applied to the interval [low, high] that a value stands for (a single number,
// or a whole year, month or day).
enum class Op : std::uint8_t { Within, Greater, AtLeast, Less, AtMost };

std::size_t ReadOp(std::string_view s, Op& op) {
    if (s.starts_with(">=")) return op = Op::AtLeast, 2;
    if (s.starts_with("<=")) return op = Op::AtMost, 2;
    if (s.starts_with(">")) return op = Op::Greater, 1;
    if (s.starts_with("<")) return op = Op::Less, 1;
    if (s.starts_with("=")) return op = Op::Within, 1;
    return 0;
}

void ApplyOp(Op op, std::int32_t low, std::int32_t high, FilterQuery::Term& t) {
    switch (op) {
        case Op::Within:
            t.low = low, t.high = high;
            break;
        case Op::Greater:
            t.low = high + 1, t.high = kHighest;
            break;
        case Op::AtLeast:
            t.low = low, t.high = kHighest;
            break;
        case Op::Less:
            t.low = kLowest, t.high = low - 1;
            break;
        case Op::AtMost:
            t.low = kLowest, t.high = high;
            break;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

// A number of 1 to `maxDigits` digits, all of `s`.
std::optional<std::int32_t> Number(std::string_view s, std::size_t maxDigits) {
    if (s.empty() || s.size() > maxDigits || !std::all_of(s.begin(), s.end(), IsDigit)) {
        return std::nullopt;
    }
    std::int32_t n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

// Two digits below 60: the minutes or seconds of a clock time.
std::optional<std::int32_t> Sixty(std::string_view s) {
    const auto n = s.size() == 2 ? Number(s, 2) : std::nullopt;
    return n && *n < 60 ? n : std::nullopt;
}

// 12:30 (m:ss), 1:02:03 (h:mm:ss), 20m, 1h, 90s, 1h30m, 1h30, or 20 (minutes); in seconds.
std::optional<std::int32_t> Duration(std::string_view v) {
    constexpr std::size_t kDigits = 4;
    if (const std::size_t colon = v.find(':'); colon != std::string_view::npos) {
        const std::size_t second = v.find(':', colon + 1);
        const auto first = Number(v.substr(0, colon), kDigits);
        if (second == std::string_view::npos) {
            const auto ss = Sixty(v.substr(colon + 1));
            if (first && ss) return *first * 60 + *ss;
            return std::nullopt;
        }
        const auto mm = Sixty(v.substr(colon + 1, second - colon - 1));
        const auto ss = Sixty(v.substr(second + 1));
        if (first && mm && ss) return *first * 3600 + *mm * 60 + *ss;
        return std::nullopt;
    }
    std::int32_t total = 0;
    int lastRank = 3;  // units must come in the order h, m, s
    for (std::size_t i = 0; i < v.size();) {
        std::size_t end = i;
        while (end < v.size() && IsDigit(v[end])) ++end;
        const auto n = Number(v.substr(i, end - i), kDigits);
        if (!n) return std::nullopt;
        if (end == v.size()) {
            // A bare number is minutes: alone, or after hours as in 1h30.
            if (lastRank == 3 || lastRank == 2) return total + *n * 60;
            return std::nullopt;
        }
        const char unit = Lower(v[end]);
        const int rank = unit == 'h' ? 2 : unit == 'm' ? 1 : unit == 's' ? 0 : -1;
        if (rank < 0 || rank >= lastRank) return std::nullopt;
        total += *n * (rank == 2 ? 3600 : rank == 1 ? 60 : 1);
        lastRank = rank;
        i = end + 1;
    }
    return total;
}

struct Interval {
    std::int32_t low;
    std::int32_t high;
};

// 2024, 2024-05 or 2024-05-17 as an interval of yyyymmdd keys: a year or month spans every day
// key it could hold, so comparisons need no calendar.
std::optional<Interval> DateInterval(std::string_view v) {
    std::string_view parts[3];
    std::size_t count = 0;
    for (std::size_t from = 0;;) {
        if (count == 3) return std::nullopt;
        const std::size_t dash = v.find('-', from);
        parts[count++] = v.substr(from, dash == std::string_view::npos ? dash : dash - from);
        if (dash == std::string_view::npos) break;
        from = dash + 1;
    }
    const auto year = parts[0].size() == 4 ? Number(parts[0], 4) : std::nullopt;
    if (!year || *year < 1) return std::nullopt;
    if (count == 1) return Interval{*year * 10000, *year * 10000 + 9999};
    const auto month = Number(parts[1], 2);
    const auto day = count == 3 ? Number(parts[2], 2) : std::optional<std::int32_t>(1);
    TDateTime unused = 0;
    if (!month || !day || !TryEncodeDate(*year, *month, *day, unused)) return std::nullopt;
    const std::int32_t monthKey = *year * 10000 + *month * 100;
    if (count == 2) return Interval{monthKey, monthKey + 99};
    return Interval{monthKey + *day, monthKey + *day};
}

// A day as the list shows it: three numbers in the order of the list's short date form.
std::optional<Interval> ListDateInterval(std::string_view v, const FormatSettings& listDates,
                                         int currentYear) {
    std::size_t numbers = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        numbers += IsDigit(v[i]) && (i == 0 || !IsDigit(v[i - 1])) ? 1 : 0;
    TDateTime date = 0;
    if (numbers != 3 || !TryStrToDate(v, date, listDates, currentYear)) return std::nullopt;
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    const std::int32_t key = year * 10000 + month * 100 + day;
    return Interval{key, key};
}

// A race name or its first letter, as one bit of FilterRecord's race sets. Random is never a
// race this program writes; an entry holds it only as a code outside the three.
std::optional<std::uint8_t> RaceBit(std::string_view v) {
    const std::string s = LowerAscii(v);
    if (s == "p" || s == "protoss") return std::uint8_t{1u << kProtoss};
    if (s == "t" || s == "terran") return std::uint8_t{1u << kTerran};
    if (s == "z" || s == "zerg") return std::uint8_t{1u << kZerg};
    if (s == "r" || s == "random") return kOtherRaceBit;
    return std::nullopt;
}

std::optional<std::uint8_t> RaceLetterBit(char c) {
    const char l = Lower(c);
    return l == 'p' || l == 't' || l == 'z' ? RaceBit(std::string_view(&l, 1)) : std::nullopt;
}

// "1x1" to "4x4" (or with a v) as the game type code.
std::optional<std::int32_t> GameTypeCode(std::string_view v) {
    if (v.size() != 3 || v[0] != v[2] || v[0] < '1' || v[0] > '4') return std::nullopt;
    const char x = Lower(v[1]);
    if (x != 'x' && x != 'v') return std::nullopt;
    return v[0] - '1';
}

// Splits `value` at each `separator` outside quotes.
std::vector<std::string_view> SplitUnquoted(std::string_view value, char separator) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t from = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '"') quoted = !quoted;
        if (!quoted && value[i] == separator) {
            parts.push_back(value.substr(from, i - from));
            from = i + 1;
        }
    }
    parts.push_back(value.substr(from));
    return parts;
}

// The text of a value with its quotes taken away; two quotes within quotes are one.
std::string Unquote(std::string_view value) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '"') {
            out += value[i];
        } else if (quoted && i + 1 < value.size() && value[i + 1] == '"') {
            out += '"';
            ++i;
        } else {
            quoted = !quoted;
        }
    }
    return out;
}

// A name as a whole-name term compares it: folded, without blanks at either end, no NUL.
std::string NameNeedle(std::string_view value) {
    std::string needle = Folded(TrimName(Unquote(value)));
    std::replace(needle.begin(), needle.end(), '\0', ' ');
    return needle;
}

// The names of "bob|bobby", each as NameNeedle makes it; empty ones are left out.
std::vector<std::string> NameNeedles(std::string_view value) {
    std::vector<std::string> names;
    for (const std::string_view part : SplitUnquoted(value, '|')) {
        std::string name = NameNeedle(part);
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

// Why a value is refused; a date's names the list's form too, when it is known.
std::string ValueError(Field f, const FormatSettings* listDates) {
    switch (f) {
        case Field::Type:
            return "Game type is 1x1, 2x2, 3x3 or 4x4";
        case Field::Race:
            return "Race is z, t, p or random";
        case Field::Rating:
            return "Rating is a whole number from 0 to 10";
        case Field::Length:
            return "Length is like 20m, 1h30m, 12:30 or 1:02:03";
        case Field::Date: {
            if (!listDates) return "Date is like 2024, 2024-05 or 2024-05-17";
            TDateTime example = 0;
            TryEncodeDate(2024, 5, 17, example);
            return "Date is like 2024, 2024-05, 2024-05-17 or " + DateToStr(example, *listDates);
        }
        case Field::Text:
            break;
    }
    return {};
}

}  // namespace

class FilterQueryParser final {
public:
    FilterQueryParser(std::string_view text, const FormatSettings* listDates, int currentYear)
        : s_(text), listDates_(listDates), currentYear_(currentYear) {}

    FilterQuery Run() {
        while (SkipBlanks()) Token();
        // Cheap tests first, then the text searches from the shortest texts to the longest, so
        // that most rows fail early.
        std::stable_sort(terms_.begin(), terms_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [cost, term] : terms_) q_.terms_.push_back(std::move(term));
        return std::move(q_);
    }

private:
    // Width of the blank at `i`, or 0: ASCII blanks and controls, the no-break space and the
    // ideographic space (which Korean and Japanese input methods type).
    std::size_t BlankAt(std::size_t i) const {
        if (static_cast<unsigned char>(s_[i]) <= 0x20) return 1;
        const std::string_view rest = s_.substr(i);
        if (rest.starts_with("\xC2\xA0")) return 2;
        if (rest.starts_with("\xE3\x80\x80")) return 3;
        return 0;
    }

    bool SkipBlanks() {
        while (i_ < s_.size()) {
            const std::size_t w = BlankAt(i_);
            if (w == 0) return true;
            i_ += w;
        }
        return false;
    }

    std::size_t NextBlank(std::size_t from) const {
        while (from < s_.size() && BlankAt(from) == 0) ++from;
        return from;
    }

    // The contents of a quoted text that opens at i_; moves past its closing quote (or to the
    // end, when it is not closed yet).
    std::string_view Quoted() {
        const std::size_t close = s_.find('"', i_ + 1);
        const std::size_t end = close == std::string_view::npos ? s_.size() : close;
        const std::string_view inside = s_.substr(i_ + 1, end - i_ - 1);
        i_ = close == std::string_view::npos ? s_.size() : close + 1;
        return inside;
    }

    void Token() {
        start_ = i_;
        negated_ = s_[i_] == '-';
        if (negated_) {
            ++i_;
            if (i_ == s_.size() || BlankAt(i_) != 0) return;  // a lone "-"
        }
        if (s_[i_] == '"') {
            AddText(kAnywhere, Quoted());
            return;
        }
        std::size_t p = i_;
        while (p < s_.size() && IsLetter(s_[p])) ++p;
        if (p > i_ && p < s_.size() &&
            std::string_view(":<>=").find(s_[p]) != std::string_view::npos) {
            const std::string name = LowerAscii(s_.substr(i_, p - i_));
            const auto* field =
                std::find_if(std::begin(kFields), std::end(kFields),
                             [&name](const FieldName& f) { return f.name == name; });
            const bool known = field != std::end(kFields);
            if (s_[p] == ':' || known) {
                FieldTerm(known ? field : nullptr, name, p);
                return;
            }
        }
        const std::size_t end = NextBlank(i_);
        const std::string_view word = s_.substr(i_, end - i_);
        i_ = end;
        if (!Keyword(LowerAscii(word))) AddText(kAnywhere, word);
    }

    // Where a value starting at `from` ends: at the first blank outside quotes.
    std::size_t ValueEnd(std::size_t from) const {
        bool quoted = false;
        for (; from < s_.size(); ++from) {
            if (s_[from] == '"') quoted = !quoted;
            if (!quoted && BlankAt(from) != 0) break;
        }
        return from;
    }

    // A whole-name term: "map=" a map, "p=" "w=" "l=" a player (see FilterQuery.h).
    void WholeNameTerm(const FieldName& field, std::string_view value) {
        if (value.empty()) return;
        FilterQuery::Term t;
        t.from = field.from;
        t.to = field.to;
        if (field.from == R::kMapStart) {
            t.kind = FilterQuery::Kind::Exact;
            t.needle = NameNeedle(value);
            return Add(std::move(t), field.cost);
        }
        t.kind = FilterQuery::Kind::Player;
        const std::vector<std::string_view> parts = SplitUnquoted(value, '/');
        t.names = NameNeedles(parts.front());
        if (t.names.empty()) return;
        for (std::size_t k = 1; k < parts.size(); ++k) {
            const std::string_view part = parts[k];
            if (part.empty()) continue;  // still being typed
            const std::string lower = LowerAscii(part);
            if (lower.starts_with("vs:")) {
                t.opponents = NameNeedles(part.substr(3));
            } else if (const auto race = RaceBit(lower)) {
                t.races = *race;
            } else if (const auto sides =
                           lower.size() == 3 && lower[1] == 'v'
                               ? std::pair(RaceBit(lower.substr(0, 1)), RaceBit(lower.substr(2, 1)))
                               : std::pair(std::optional<std::uint8_t>(),
                                           std::optional<std::uint8_t>());
                       sides.first && sides.second) {
                // Random (r) is a side here too: a player's page counts it as a race.
                t.races = *sides.first;
                t.otherRaces = *sides.second;
            } else {
                return Error("After \"/\" comes a race (z), a matchup (zvt) or vs:name");
            }
        }
        Add(std::move(t), field.cost);
    }

    // A field term whose name ends at `p`; `field` is null for a name the language lacks.
    void FieldTerm(const FieldName* field, const std::string& name, std::size_t p) {
        if (field && s_[p] == '=' && field->field == Field::Text &&
            (field->from == R::kMapStart || field->from == R::kWinnersStart ||
             field->from == R::kLosersStart)) {
            i_ = ValueEnd(p + 1);
            return WholeNameTerm(*field, s_.substr(p + 1, i_ - p - 1));
        }
        Op op = Op::Within;
        bool opAllowed = true;
        std::size_t v = p;
        if (s_[v] == ':') {
            ++v;
            if (field && Compares(field->field)) v += ReadOp(s_.substr(v), op);
        } else {
            v += ReadOp(s_.substr(v), op);
            opAllowed = Compares(field->field);
        }
        i_ = v;
        std::string_view value;
        if (i_ < s_.size() && s_[i_] == '"') {
            value = Quoted();
        } else {
            i_ = NextBlank(v);
            value = s_.substr(v, i_ - v);
        }
        if (!field) return Error("Unknown field \"" + name + "\"; put text with a colon in quotes");
        if (!opAllowed) return Error("\"" + name + "\" takes only \":\"");
        if (value.empty()) return;
        if (field->field == Field::Text) return AddText(*field, value);

        FilterQuery::Term t;
        t.kind = FilterQuery::Kind::Range;
        t.number = field->number;
        if (field->field == Field::Race) {
            const auto bit = RaceBit(value);
            if (!bit) return Error(ValueError(field->field, listDates_));
            t.kind = FilterQuery::Kind::Race;
            t.races = *bit;
            return Add(std::move(t));
        }
        std::optional<Interval> interval;
        switch (field->field) {
            case Field::Type:
                if (const auto code = GameTypeCode(value)) interval = Interval{*code, *code};
                break;
            case Field::Rating:
                if (const auto n = Number(value, 2); n && *n <= 10) interval = Interval{*n, *n};
                break;
            case Field::Length:
                if (const auto n = Duration(value)) interval = Interval{*n, *n};
                break;
            case Field::Date:
                interval = DateInterval(value);
                if (!interval && listDates_)
                    interval = ListDateInterval(value, *listDates_, currentYear_);
                break;
            case Field::Race:
            case Field::Text:
                break;
        }
        if (!interval) return Error(ValueError(field->field, listDates_));
        ApplyOp(op, interval->low, interval->high, t);
        Add(std::move(t));
    }

    bool Keyword(const std::string& word) {
        FilterQuery::Term t;
        if (word == "bw" || word == "sc") {
            t.kind = FilterQuery::Kind::Broodwar;
            t.low = t.high = word == "bw" ? 1 : 0;
        } else if (word == "dead") {
            t.kind = FilterQuery::Kind::Dead;
            q_.usesFileState_ = true;
        } else if (word.size() == 3 && word[1] == 'v' && RaceLetterBit(word[0]) &&
                   RaceLetterBit(word[2])) {
            t.kind = FilterQuery::Kind::Matchup;
            t.races = *RaceLetterBit(word[0]);
            t.otherRaces = *RaceLetterBit(word[2]);
        } else {
            return false;
        }
        Add(std::move(t));
        return true;
    }

    void AddText(const FieldName& field, std::string_view value) {
        if (value.empty()) return;
        FilterQuery::Term t;
        t.kind = FilterQuery::Kind::Text;
        t.from = field.from;
        t.to = field.to;
        t.needle = Folded(value);
        // The record separates its texts with NULs; a needle must never span two of them.
        std::replace(t.needle.begin(), t.needle.end(), '\0', ' ');
        Add(std::move(t), field.cost);
    }

    void Add(FilterQuery::Term t, int cost = 0) {
        t.negated = negated_;
        terms_.emplace_back(cost, std::move(t));
    }

    void Error(std::string message) {
        q_.errors_.push_back({start_, i_ - start_, std::move(message)});
    }

    std::string_view s_;
    const FormatSettings* listDates_;  // null: dates in the ISO form only
    int currentYear_;
    std::size_t i_ = 0;
    std::size_t start_ = 0;
    bool negated_ = false;
    std::vector<std::pair<int, FilterQuery::Term>> terms_;  // with the rank of their cost
    FilterQuery q_;
};

FilterQuery FilterQuery::Parse(std::string_view text) {
    return FilterQueryParser(text, nullptr, 0).Run();
}

FilterQuery FilterQuery::Parse(std::string_view text, const FormatSettings& listDates,
                               int currentYear) {
    return FilterQueryParser(text, &listDates, currentYear).Run();
}

}  // namespace tallowin
