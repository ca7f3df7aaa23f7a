// The one place that sees the JSON library: values, parsing, merging and the primitive reads and writes.
#include "engine/json/json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine::json {

using Json = nlohmann::ordered_json;
using MemberEntry = Json::object_t::value_type;

// View and Writer hold the address of Data itself as a plain void pointer, not the address of this
// struct. J and M below cast that pointer back, so a handle must be made from a Json and nothing
// else.
struct Value::Node {
    Json Data;
};

// Parse and Merge are free functions without friendship of their own. They reach the private node
// through these two accessors, which the handle classes name as a friend.
struct detail::Access {
    static Json& Data(Value& value) { return value.node_->Data; }
    static const void* Node(const View& view) { return view.node_; }
};

namespace {

// Neither cast checks for null, so readers test node_ before calling J.
const Json& J(const void* node) { return *static_cast<const Json*>(node); }
Json& M(void* node) { return *static_cast<Json*>(node); }

// The exact pass runs to its end before case is ignored, so an exact match wins wherever it
// stands. In {"ID":1,"Id":2}, "ID" finds 1, while "id" has no exact match and finds 2, the later
// variant. The result points into the object and holds while its members are not moved.
const MemberEntry* FindEntry(const Json& object, std::string_view name, bool ignoreCase) {
    if (!object.is_object()) return nullptr;
    const auto& members = object.get_ref<const Json::object_t&>();
    for (const auto& entry : members)
        if (entry.first == name) return &entry;
    if (!ignoreCase) return nullptr;
    // Like a reader that assigns members as it meets them, the last of several case variants wins.
    const MemberEntry* found = nullptr;
    for (const auto& entry : members)
        if (engine::detail::EqualsIgnoringCase(entry.first, name)) found = &entry;
    return found;
}

// An empty source or path is dropped together with its separator, so an error on the root value,
// whose path is empty, reads "file: what".
std::string Compose(std::string_view source, std::string_view path, std::string_view what) {
    std::string message;
    if (!source.empty()) message.append(source).append(": ");
    if (!path.empty()) message.append(path).append(": ");
    message.append(what);
    return message;
}

std::string Describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        // Long texts are cut after 40 bytes so that one bad value does not flood the error line.
        if (text.size() > 40) return "\"" + text.substr(0, 40) + "...\"";
        return "\"" + text + "\"";
    }
    default:
        return value.dump();
    }
}

// The number must take up the whole text: "12x" and "12 " both fail. In the "12x" case `out` has
// already received 12, which is why the callers parse into a local variable and copy it on
// success.
template <class Number>
bool ParseWhole(std::string_view text, Number& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// ---- ISO 8601 date-times, UTC. ----

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day comes last.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
    // negative years: -1 gives era -1 and year 399 within it, where plain division would give era
    // 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March becomes month 0 and February month 11; (153 * month + 2) / 5 is the number of days
    // before that month. For 5 January 2024 the year is 2023, so yoe is 23, doy is 306 + 4 = 310
    // and doe is 8710.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 1 March of year 0 to 1 January 1970. The example ends as 5
    // * 146097 + 8710 - 719468 = 19727.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras. Day 19727 gives
// era 5, doe 8710, yoe 23, doy 310 and mp 10, which is 5 January; the last line then moves the
// year from 2023 to 2024.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days passed so far out of doe, so that what remains divides evenly by 365.
    // The last term matters for the final day of an era: doe 146096 gives 145999 / 365 = 399,
    // while without it the result would be 400, a year too far.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// The month must be 1 to 12, because it indexes the table; ParseIsoTime checks it before calling.
// The century rule gives 1900 a February of 28 days and 2000 one of 29.
unsigned DaysInMonth(int64_t y, unsigned m) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// A forward-only cursor over text it does not own. Take leaves the position alone on a mismatch,
// so alternatives can be tried in turn. Digits may already have advanced when it fails, so its
// caller has to give up on the text.
class TextCursor {
public:
    explicit TextCursor(std::string_view text) : text_(text) {}
    bool Done() const { return at_ >= text_.size(); }
    // At the end this gives a NUL, which is neither a digit nor one of the separators, so the
    // digit loops stop there without a bounds check of their own.
    char Peek() const { return Done() ? '\0' : text_[at_]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++at_;
        return true;
    }
    // Exactly `count` digits.
    bool Digits(int count, int64_t& out) {
        out = 0;
        for (int i = 0; i < count; ++i) {
            char c = Peek();
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
            ++at_;
        }
        return true;
    }
    // One or more digits, as nanoseconds (digits past the ninth are dropped).
    bool Fraction(int64_t& nanoseconds) {
        nanoseconds = 0;
        int count = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            // Digits past the ninth are still consumed, or they would be left over and fail the
            // end-of-text check. Shorter fractions are padded afterwards: ".5" gives 5, then eight
            // more zeros, 500000000.
            if (count < 9) nanoseconds = nanoseconds * 10 + (Peek() - '0');
            ++count;
            ++at_;
        }
        for (int i = count; i < 9; ++i)
            nanoseconds *= 10;
        return count > 0;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// Accepts a date alone, or a date with hours and minutes, then optional seconds, fraction and
// zone. A time without a zone is taken as UTC. Anything malformed gives no value at all rather
// than a partial time.
std::optional<TimePoint> ParseIsoTime(std::string_view text) {
    TextCursor in(text);
    int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, nanos = 0, offsetMinutes = 0;
    if (!in.Digits(4, year) || !in.Take('-') || !in.Digits(2, month) || !in.Take('-') || !in.Digits(2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, static_cast<unsigned>(month)))
        return std::nullopt;
    if (in.Take('T') || in.Take(' ')) {
        if (!in.Digits(2, hour) || !in.Take(':') || !in.Digits(2, minute)) return std::nullopt;
        if (in.Take(':')) {
            if (!in.Digits(2, second)) return std::nullopt;
            if (in.Take('.') && !in.Fraction(nanos)) return std::nullopt;
        }
        // A leap second written as 60 is rejected here, as is hour 24.
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
        if (!in.Take('Z')) {
            char sign = in.Peek();
            if (sign == '+' || sign == '-') {
                in.Take(sign);
                int64_t offsetHours = 0, offsetMins = 0;
                if (!in.Digits(2, offsetHours)) return std::nullopt;
                // The colon is optional and so are the minutes: "+02", "+0200" and "+02:00" all
                // give 120 minutes.
                in.Take(':');
                if (!in.Done() && !in.Digits(2, offsetMins)) return std::nullopt;
                if (offsetHours > 14 || offsetMins > 59) return std::nullopt;
                offsetMinutes = (offsetHours * 60 + offsetMins) * (sign == '-' ? -1 : 1);
            }
        }
    }
    if (!in.Done()) return std::nullopt;
    // Midnight of the first day of year 1 is how a profile says "never": it is read as the unset time, which the
    // clock's range could not hold otherwise.
    if (year == 1 && month == 1 && day == 1 && hour == 0 && minute == 0 && second == 0 && nanos == 0 &&
        offsetMinutes == 0)
        return TimePoint{};
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The offset is subtracted because local time runs ahead of UTC by that much: 09:08 at +02:00
    // is 07:08 UTC.
    int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
    // The clock counts nanoseconds in 64 bits: about the years 1678 to 2261.
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 1'000'000'000 - 1;
    // The limit is one second short of what 64-bit nanoseconds can hold, which leaves room for the
    // fraction. The check must come before the sum below, which would otherwise overflow.
    if (seconds > limit || seconds < -limit) return std::nullopt;
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(seconds) +
                                                                     std::chrono::nanoseconds(nanos)));
}

std::string FormatIsoTime(TimePoint time) {
    using namespace std::chrono;
    if (time == TimePoint{}) return std::string(UnsetTimeText);
    auto nanos = duration_cast<nanoseconds>(time.time_since_epoch()).count();
    int64_t seconds = nanos / 1'000'000'000;
    int64_t fraction = nanos % 1'000'000'000;
    // Division rounds toward zero, so times before 1970 leave negative remainders that must borrow
    // from the next unit. One nanosecond before the epoch gives fraction 999999999 and second -1,
    // then 86399 seconds in day -1: 1969-12-31T23:59:59.999999999Z.
    if (fraction < 0) {
        fraction += 1'000'000'000;
        --seconds;
    }
    int64_t days = seconds / 86400;
    int64_t inDay = seconds % 86400;
    if (inDay < 0) {
        inDay += 86400;
        --days;
    }
    int64_t year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    std::string text =
        fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, month, day, inDay / 3600, inDay / 60 % 60, inDay % 60);
    if (fraction != 0) {
        std::string digits = fmt::format("{:09}", fraction);
        // The fraction is not zero here, so a digit other than '0' stops the loop before the text
        // runs out. A fraction of 500000000 becomes ".5".
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return text + "Z";
}

void MergeInto(Json& target, const Json& patch) {
    if (!target.is_object() || !patch.is_object()) {
        target = patch;
        return;
    }
    for (const auto& [name, value] : patch.get_ref<const Json::object_t&>()) {
        auto found = target.find(name);
        // This test comes before the null test, so a null under a new name is added, while a null
        // under an existing name leaves the old value alone.
        if (found == target.end()) {
            target[name] = value;
        } else if (value.is_null()) {
            continue;
        } else if (found->is_object() && value.is_object()) {
            MergeInto(*found, value);
        } else {
            *found = value;
        }
    }
}

} // namespace

// ---- Status ----

std::string Status::Message() const {
    std::string joined;
    for (const auto& error : errors_) {
        if (!joined.empty()) joined += "; ";
        joined += error;
    }
    return joined;
}

void Status::Log() const {
    for (const auto& error : errors_)
        engine::Log::Error("[Json] {}", error);
}

// ---- View ----

Kind View::Type() const {
    if (!node_) return Kind::Null;
    switch (J(node_).type()) {
    case Json::value_t::boolean:
        return Kind::Bool;
    // The library keeps parsed non-negative whole numbers as unsigned and negative ones as signed;
    // callers see both as Integer.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return Kind::Integer;
    case Json::value_t::number_float:
        return Kind::Float;
    case Json::value_t::string:
        return Kind::String;
    case Json::value_t::array:
        return Kind::Array;
    case Json::value_t::object:
        return Kind::Object;
    default:
        return Kind::Null;
    }
}

bool View::Bool() const { return node_ && J(node_).is_boolean() && J(node_).get<bool>(); }

std::optional<int64_t> View::Int() const {
    if (!node_) return std::nullopt;
    const Json& j = J(node_);
    // Unsigned has to be tested first: the library's is_number_integer is also true for unsigned
    // values, and reading a large one as signed would turn it negative.
    if (j.is_number_unsigned()) {
        auto value = j.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(value);
    }
    if (j.is_number_integer()) return j.get<int64_t>();
    if (j.is_number_float()) {
        double value = j.get<double>();
        // 2^63 itself is the first double past the range.
        if (std::isfinite(value) && std::trunc(value) == value && value >= -9223372036854775808.0 &&
            value < 9223372036854775808.0)
            return static_cast<int64_t>(value);
    }
    return std::nullopt;
}

// Takes the same three number forms as Int, in the same order for the same reason. 3.0 gives 3,
// while -1 and 3.5 give nothing.
std::optional<uint64_t> View::UInt() const {
    if (!node_) return std::nullopt;
    const Json& j = J(node_);
    if (j.is_number_unsigned()) return j.get<uint64_t>();
    if (j.is_number_integer()) {
        auto value = j.get<int64_t>();
        if (value < 0) return std::nullopt;
        return static_cast<uint64_t>(value);
    }
    if (j.is_number_float()) {
        double value = j.get<double>();
        if (std::isfinite(value) && std::trunc(value) == value && value >= 0 && value < 18446744073709551616.0)
            return static_cast<uint64_t>(value);
    }
    return std::nullopt;
}

double View::Number() const {
    if (!node_ || !J(node_).is_number()) return 0;
    return J(node_).get<double>();
}

// The view points into the document's own string, so it must not outlive that value or a change to
// it.
std::string_view View::String() const {
    if (!node_ || !J(node_).is_string()) return {};
    return J(node_).get_ref<const std::string&>();
}

// An absent view gives an empty text, but a present JSON null gives "null".
std::string View::Text() const {
    if (!node_) return {};
    if (J(node_).is_string()) return J(node_).get<std::string>();
    return Dump(Style::Compact);
}

size_t View::Size() const {
    if (!node_) return 0;
    const Json& j = J(node_);
    // The library reports size 1 for a single number or text, hence the test for a container.
    return j.is_array() || j.is_object() ? j.size() : 0;
}

View View::At(size_t index) const {
    // Size is 0 for an absent or scalar value, so this one test also covers those before the node
    // is used.
    if (index >= Size()) return View();
    const Json& j = J(node_);
    if (j.is_array()) return View(&j[index]);
    // The ordered object is a vector of name and value pairs, so a member is reached by position
    // without a search.
    return View(&(j.get_ref<const Json::object_t&>().begin() + static_cast<ptrdiff_t>(index))->second);
}

std::string_view View::Key(size_t index) const {
    if (!node_ || !J(node_).is_object() || index >= Size()) return {};
    return (J(node_).get_ref<const Json::object_t&>().begin() + static_cast<ptrdiff_t>(index))->first;
}

View View::Find(std::string_view name) const {
    if (!node_) return View();
    const MemberEntry* entry = FindEntry(J(node_), name, false);
    return entry ? View(&entry->second) : View();
}

View View::FindIgnoringCase(std::string_view name) const {
    if (!node_) return View();
    const MemberEntry* entry = FindEntry(J(node_), name, true);
    return entry ? View(&entry->second) : View();
}

std::string View::Dump(Style style) const {
    if (!node_) return {};
    // Bytes that are not valid UTF-8 are written as the replacement character; the library's
    // default would throw. An indent of -1 puts everything on one line.
    return J(node_).dump(style == Style::Indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

bool operator==(const View& a, const View& b) {
    // Two absent views are equal, but an absent one differs from a present null.
    if (!a.node_ || !b.node_) return a.node_ == b.node_;
    return J(a.node_) == J(b.node_);
}

// ---- Value ----

Value::Value() : node_(std::make_unique<Node>()) {}
Value::~Value() = default;
Value::Value(const Value& other) : node_(std::make_unique<Node>(*other.node_)) {}
// The source receives a fresh null node in the swap. Every constructor leaves node_ set, which is
// why Read and the copies use it without a check.
Value::Value(Value&& other) noexcept : node_(std::make_unique<Node>()) { std::swap(node_, other.node_); }
Value& Value::operator=(const Value& other) {
    // The node is kept and its content replaced, so a handle on the root still points at this
    // Value afterwards.
    if (this != &other) node_->Data = other.node_->Data;
    return *this;
}
Value& Value::operator=(Value&& other) noexcept {
    // The nodes trade places: the source ends up with this Value's former content, not null, and
    // handles on either root follow their node to the other Value.
    std::swap(node_, other.node_);
    return *this;
}
// Makes a deep copy of what the view points at, independent of the source document; an absent view
// gives null.
Value::Value(View view) : node_(std::make_unique<Node>()) {
    if (view.Present()) node_->Data = J(view.node_);
}
View Value::Read() const { return View(&node_->Data); }

Status Parse(std::string_view text, Value& out, std::string_view source, bool firstValueOnly) {
    Status status;
    try {
        Json parsed;
        if (firstValueOnly) {
            // Json::parse insists on reaching the end of the text, so the first-value mode drives
            // the library's document builder through sax_parse, where `false` turns that off and
            // `true` allows comments.
            nlohmann::detail::json_sax_dom_parser<Json> builder(parsed, true);
            Json::sax_parse(text, &builder, Json::input_format_t::json, false, true);
        } else {
            parsed = Json::parse(text, nullptr, true, true);
        }
        // Reached after a successful parse, since errors throw past it; that is what keeps `out`
        // unchanged on failure.
        detail::Access::Data(out) = std::move(parsed);
    } catch (const Json::exception& error) {
        std::string what = error.what();
        auto at = what.find("at line");
        if (at != std::string::npos) {
            what = "not valid JSON " + what.substr(at);
        } else {
            auto close = what.find("] ");
            what = "not valid JSON: " + (close == std::string::npos ? what : what.substr(close + 2));
        }
        status.Add(Compose(source, {}, what));
    }
    return status;
}

void Merge(Value& target, View patch) {
    // An absent patch changes nothing, whereas a present null is not an object and replaces the
    // whole document.
    if (!patch.Present()) return;
    MergeInto(detail::Access::Data(target), J(detail::Access::Node(patch)));
}

// ---- Writer ----

Writer::Writer(Value& value) : node_(&value.node_->Data) {}

// Like the other setters, this discards whatever the value held, so writers and views on its
// former children must not be used afterwards.
void Writer::SetNull() { M(node_) = nullptr; }
void Writer::SetBool(bool value) { M(node_) = value; }
void Writer::SetInt(int64_t value) { M(node_) = value; }
void Writer::SetUInt(uint64_t value) { M(node_) = value; }
void Writer::SetDouble(double value) { M(node_) = value; }
void Writer::SetFloat(float value) {
    // The float's shortest digits, read back as the double nearest to them, so that 0.1f is written "0.1".
    char digits[64];
    // Widening 0.1f directly would store 0.10000000149011612. The shortest text that identifies
    // the float is "0.1", and parsing that as a double gives a value that is dumped as 0.1.
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    double wide = value;
    if (error == std::errc{}) std::from_chars(digits, end, wide);
    M(node_) = wide;
}
void Writer::SetString(std::string_view value) { M(node_) = std::string(value); }
void Writer::SetTime(TimePoint value) { M(node_) = FormatIsoTime(value); }
void Writer::SetObject() { M(node_) = Json::object(); }
void Writer::SetArray() { M(node_) = Json::array(); }
// The copy is complete before the old content is dropped, so the view may point inside the very
// value being overwritten.
void Writer::Copy(View value) { M(node_) = value.Present() ? J(value.node_) : Json(); }
void Writer::Take(Value&& value) { M(node_) = std::exchange(detail::Access::Data(value), Json()); }
// Does nothing unless the value is already an object or array, so SetObject or SetArray has to
// come first.
void Writer::Reserve(size_t count) {
    Json& j = M(node_);
    if (j.is_object())
        j.get_ref<Json::object_t&>().reserve(count);
    else if (j.is_array())
        j.get_ref<Json::array_t&>().reserve(count);
}

Writer Writer::Member(std::string_view name) {
    Json& j = M(node_);
    // A value of another kind is thrown away here, including an array with its elements.
    if (!j.is_object()) j = Json::object();
    // The object's own lookup would copy the new name once more into its entry.
    auto& members = j.get_ref<Json::object_t&>();
    // An existing member is returned with its content intact. The scan runs over the members on
    // each call, so adding many names costs more as the object grows.
    for (auto& entry : members)
        if (entry.first == name) return Writer(&entry.second);
    members.emplace_back(std::string(name), nullptr);
    return Writer(&members.back().second);
}

Writer Writer::Append() {
    Json& j = M(node_);
    if (!j.is_array()) j = Json::array();
    j.push_back(nullptr);
    return Writer(&j.back());
}

// ---- Reader ----

Reader Reader::Member(std::string_view name) const {
    // A missing member still gets a reader carrying the requested name, so a later "missing" error
    // can say where. A found one carries the document's own spelling. Either name is held as a
    // view, so its text must outlive the reader.
    if (!node_) return Reader(View(), *this, name, 0);
    const MemberEntry* entry = FindEntry(J(node_), name, true);
    if (!entry) return Reader(View(), *this, name, 0);
    return Reader(View(&entry->second), *this, entry->first, 0);
}

// The empty key is what makes Path write this step as "[index]".
Reader Reader::Element(size_t index) const { return Reader(At(index), *this, {}, index); }

Reader Reader::Entry(size_t index) const { return Reader(At(index), *this, Key(index), index); }

// Walks from this reader up to the root, which has no parent and adds no segment, then writes the
// steps in reverse. Member "Items", element 2, member "Id" gives "Items[2].Id". The parents are
// held by pointer, so they must still exist.
std::string Reader::Path() const {
    std::vector<const Reader*> chain;
    for (const Reader* at = this; at->parent_; at = at->parent_)
        chain.push_back(at);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Reader& step = **it;
        if (!step.key_.empty()) {
            if (!path.empty()) path += '.';
            path.append(step.key_);
        } else {
            path += fmt::format("[{}]", step.index_);
        }
    }
    return path;
}

// Adds to the shared status and does not stop anything; reading can go on and collect further
// errors.
void Reader::Fail(std::string_view what) const { context_->Errors->Add(Compose(context_->Source, Path(), what)); }

bool Reader::ReadBool(bool& out) const {
    if (!node_) return Fail("missing"), false;
    const Json& j = J(node_);
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (engine::detail::EqualsIgnoringCase(text, "true") || engine::detail::EqualsIgnoringCase(text, "false")) {
            out = engine::detail::EqualsIgnoringCase(text, "true");
            return true;
        }
    }
    // Whole numbers count as booleans: 0 is false and 3.0 is true, while 0.5 is an error. A text
    // such as "1" fails too, because Int does not look into texts.
    if (auto number = Int()) {
        out = *number != 0;
        return true;
    }
    Fail("expected true or false, found " + Describe(j));
    return false;
}

// Whole numbers are accepted as numbers or as decimal text, so 42, 42.0 and "42" read alike. `out`
// is written on success alone, which leaves the target's earlier value in place after an error.
bool Reader::ReadInteger(int64_t& out, int64_t min, int64_t max) const {
    if (!node_) return Fail("missing"), false;
    const Json& j = J(node_);
    std::optional<int64_t> value = Int();
    if (!value && j.is_string()) {
        int64_t parsed = 0;
        if (ParseWhole(j.get_ref<const std::string&>(), parsed)) value = parsed;
    }
    if (!value) {
        // Separates a whole number too large for 64 bits signed, such as 1e30, from one with a
        // fraction, such as 3.5, so the message names the real problem.
        if (j.is_number_unsigned() ||
            (j.is_number_float() && std::isfinite(j.get<double>()) && std::trunc(j.get<double>()) == j.get<double>()))
            Fail(fmt::format("{} does not fit a whole number from {} to {}", j.dump(), min, max));
        else if (j.is_number())
            Fail("expected a whole number, found " + Describe(j));
        else
            Fail("expected a number, found " + Describe(j));
        return false;
    }
    // Narrower types are enforced here: 300 read with a range of -128 to 127 is reported, not
    // wrapped.
    if (*value < min || *value > max) {
        Fail(fmt::format("{} does not fit a whole number from {} to {}", *value, min, max));
        return false;
    }
    out = *value;
    return true;
}

bool Reader::ReadUnsigned(uint64_t& out, uint64_t max) const {
    if (!node_) return Fail("missing"), false;
    const Json& j = J(node_);
    std::optional<uint64_t> value = UInt();
    if (!value && j.is_string()) {
        uint64_t parsed = 0;
        if (ParseWhole(j.get_ref<const std::string&>(), parsed)) value = parsed;
    }
    // Negative, fractional, unreadable and too large values share one message: -1 with a maximum
    // of 255 gives "expected a whole number from 0 to 255, found -1".
    if (!value || *value > max) {
        if (j.is_number() || j.is_string())
            Fail(fmt::format("expected a whole number from 0 to {}, found {}", max, Describe(j)));
        else
            Fail("expected a number, found " + Describe(j));
        return false;
    }
    out = *value;
    return true;
}

bool Reader::ReadDouble(double& out) const {
    if (!node_) return Fail("missing"), false;
    const Json& j = J(node_);
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_string()) {
        double parsed = 0;
        if (ParseWhole(j.get_ref<const std::string&>(), parsed)) {
            out = parsed;
            return true;
        }
    }
    Fail("expected a number, found " + Describe(j));
    return false;
}

bool Reader::ReadFloat(float& out) const {
    double value = 0;
    if (!ReadDouble(value)) return false;
    // Must precede the cast, whose result is undefined for a double outside the float range, such
    // as 1e39.
    if (std::abs(value) > std::numeric_limits<float>::max()) {
        Fail(fmt::format("{:g} does not fit a float", value));
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool Reader::ReadString(std::string& out) const {
    if (!node_) return Fail("missing"), false;
    const Json& j = J(node_);
    if (j.is_string()) {
        out = j.get<std::string>();
    } else if (j.is_null()) {
        out.clear();
    } else if (j.is_boolean()) {
        // These capitalised words read back through ReadBool, which ignores case.
        out = j.get<bool>() ? "True" : "False";
    } else if (j.is_number()) {
        out = j.dump();
    } else {
        Fail("expected a text, found " + Describe(j));
        return false;
    }
    return true;
}

// Only texts are understood. A null is an error here; an optional time handles null before it gets
// this far.
bool Reader::ReadTime(TimePoint& out) const {
    if (!node_) return Fail("missing"), false;
    const Json& j = J(node_);
    if (j.is_string()) {
        if (auto time = ParseIsoTime(j.get_ref<const std::string&>())) {
            out = *time;
            return true;
        }
    }
    Fail("expected an ISO 8601 date-time, found " + Describe(j));
    return false;
}

} // namespace engine::json
