// The save file reader. The only file of the save code that includes nlohmann_json: its
// SAX parser feeds a small document tree of our own, which keeps members in file order (the
// "results" map is migrated in the map's order), keeps duplicate names (resolved at read time, the
// last one wins), parses floats from their text straight to single precision, survives a syntax
// error with whatever was read before it, and caps the nesting depth.
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/SaveJson.h"

namespace zk {

namespace {

// The document tree, kept small: a reader that holds many times the file's size in memory turns
// a large or hostile file into an out-of-memory failure. A node is 24 bytes; strings and member
// names live in one buffer (never longer than the input); nodes sit in fixed chunks, so they
// never move and growth never copies. Children are linked in file order.
struct Node {
  // TooDeep stands for a whole subtree that was not built. The readers treat it as a value of the
  // wrong type, so it is reported just where a record, list entry or map value was looked for
  // there.
  enum class Type : std::uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object, TooDeep };
  Type type = Type::Null;
  bool b = false;
  bool floatOk = false;    // Float: `f` holds the single-precision value of the number's text
  std::uint32_t next = 0;  // the next sibling; 0 for none (node 0 is the root)
  std::uint32_t keyOff = 0, keyLen = 0;  // a member's name in the text buffer
  // `type` tells which member is live: `i` for Int, `u` for UInt, `f` for Float, `str` for String,
  // `kids` for Array and Object. Null, Bool and TooDeep use none of them.
  union {
    std::int64_t i = 0;
    std::uint64_t u;
    float f;
    struct {
      std::uint32_t off, len;  // String: in the text buffer
    } str;
    struct {
      std::uint32_t first, count;  // Array, Object: the first child, the number of children
    } kids;
  };
};
// Three one-byte fields and a byte of padding, three 4-byte integers and the 8-byte union make
// exactly 24, so one more field would break this.
static_assert(sizeof(Node) <= 24);

// Owns the nodes and the text they refer to by offset. A Node& stays valid while nodes are added:
// growing chunks_ moves the pointers, not the arrays they point to. Index 0 is the root, which is
// nobody's child, so 0 can serve as "none" in the links.
class Doc {
 public:
  explicit Doc(std::size_t inputSize) { text_.reserve(inputSize); }

  // The high bits pick the chunk and the low 12 bits the slot: index 5000 is chunk 1, slot 904.
  // There is no bounds check, so the index must come from Add.
  Node& at(std::uint32_t index) { return chunks_[index >> kShift][index & kMask]; }
  std::uint32_t size() const { return size_; }
  std::uint32_t Add(const Node& n) {
    // The node count is a multiple of 4096, which means the last chunk is full (or there is none
    // yet).
    if ((size_ & kMask) == 0) chunks_.push_back(std::make_unique<Node[]>(kMask + 1));
    at(size_) = n;
    return size_++;
  }
  // Forgets the newest node without clearing it. The caller must first remove the links to it, as
  // TreeBuilder::DropLastValue does.
  void PopBack() { --size_; }

  // Appends to the text buffer; returns the offset.
  std::uint32_t AddText(std::string_view t) {
    const auto off = static_cast<std::uint32_t>(text_.size());
    text_.append(t);
    return off;
  }
  // The view points into text_, so it is good until that buffer reallocates or dies. RecordReader
  // takes its views after parsing has ended, when no more text is added.
  std::string_view Text(std::uint32_t off, std::uint32_t len) const {
    return std::string_view(text_).substr(off, len);
  }
  std::string_view Str(const Node& n) const { return Text(n.str.off, n.str.len); }
  std::string_view Key(const Node& n) const { return Text(n.keyOff, n.keyLen); }

  // Calls f(child) for the children of a container in file order.
  template <class F>
  void ForEachChild(const Node& n, F&& f) {
    // Scalars have no children, and their union holds something other than `kids`, so the type is
    // tested before `kids` is touched.
    if (n.type != Node::Type::Array && n.type != Node::Type::Object) return;
    for (std::uint32_t c = n.kids.count ? n.kids.first : 0; c != 0; c = at(c).next) f(at(c));
  }

 private:
  static constexpr std::uint32_t kShift = 12;
  static constexpr std::uint32_t kMask = (1u << kShift) - 1;
  std::vector<std::unique_ptr<Node[]>> chunks_;
  std::uint32_t size_ = 0;
  std::string text_;
};

// Words for the "found ..." half of a WrongType message. Int and UInt read the same because the
// split is just the parser's way of storing the sign.
const char* TypeName(const Node& n) {
  switch (n.type) {
    case Node::Type::Null:
      return "null";
    case Node::Type::Bool:
      return "a boolean";
    case Node::Type::Int:
    case Node::Type::UInt:
      return "an integer";
    case Node::Type::Float:
      return "a number with a fraction or exponent";
    case Node::Type::String:
      return "a string";
    case Node::Type::Array:
      return "an array";
    case Node::Type::Object:
      return "an object";
    case Node::Type::TooDeep:
      return "a value nested too deep";
  }
  return "?";
}

// Builds the document tree from nlohmann's SAX events.
class TreeBuilder {
 public:
  using json = nlohmann::json;

  // haveRoot and failed are independent: a truncated file usually sets both, and SaveJson::Read
  // then reports the error and still reads the tree.
  bool haveRoot = false;
  bool failed = false;
  std::string error;

  // `input` must be the very bytes given to the parser, since EndsWithLastNumber compares the end
  // of the text with the last number seen. Both arguments must outlive the builder.
  TreeBuilder(std::string_view input, Doc& doc) : input_(input), doc_(doc) {}

  bool null() { return Scalar(Node{}); }
  bool boolean(bool v) {
    Node n;
    n.type = Node::Type::Bool;
    n.b = v;
    return Scalar(n);
  }
  // The parser sends numbers with a minus sign here and the others to number_unsigned. Integers
  // that fit neither 64-bit type arrive in number_float.
  bool number_integer(json::number_integer_t v) {
    SetLastNumberText(v);
    Node n;
    n.type = Node::Type::Int;
    n.i = v;
    return Number(n);
  }
  bool number_unsigned(json::number_unsigned_t v) {
    SetLastNumberText(v);
    Node n;
    n.type = Node::Type::UInt;
    n.u = v;
    return Number(n);
  }
  bool number_float(json::number_float_t v, const std::string& text) {
    lastNumberText_ = text;
    Node n;
    n.type = Node::Type::Float;
    float f = 0;
    // Going from the text straight to float rounds once. Narrowing the parser's double would round
    // twice and can end on a neighbouring float.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), f);
    if (r.ec == std::errc()) {
      n.f = f;
      n.floatOk = std::isfinite(f);
    } else {
      // Out of range: an underflow reads as the (zero or subnormal) float nearest the double.
      const auto g = static_cast<float>(v);
      n.f = g;
      // from_chars reports both overflow and underflow as out of range, and the size of the double
      // tells them apart: 1e-50 is below 1, so it is accepted as 0, while 1e39 is refused and
      // later reported by RecordReader::Float.
      n.floatOk = std::isfinite(v) && std::isfinite(g) && std::fabs(v) < 1.0;
    }
    return Number(n);
  }
  // Inside a skipped subtree the text isn't stored either, so such a subtree costs one node
  // however large it is.
  bool string(std::string& v) {
    lastWasNumber_ = false;
    if (skip_ > 0) return true;
    Node n;
    n.type = Node::Type::String;
    n.str.off = doc_.AddText(v);
    n.str.len = static_cast<std::uint32_t>(v.size());
    Place(n);
    return true;
  }
  // JSON text can't produce a binary value; the parser's SAX interface demands the method all the
  // same.
  bool binary(json::binary_t&) { return Scalar(Node{}); }

  bool start_object(std::size_t) { return Open(Node::Type::Object); }
  bool end_object() { return CloseContainer(); }
  bool start_array(std::size_t) { return Open(Node::Type::Array); }
  bool end_array() { return CloseContainer(); }

  // The name waits here until Place gives it to the next node. A nested object takes its own name
  // when it is opened, before its first member overwrites the pending one. A name whose value
  // never comes is simply not used, which is how a member cut short disappears.
  bool key(std::string& k) {
    lastWasNumber_ = false;
    if (skip_ > 0) return true;
    pendingKeyOff_ = doc_.AddText(k);
    pendingKeyLen_ = static_cast<std::uint32_t>(k.size());
    return true;
  }

  // The parser calls this at the first syntax error, and returning false ends the parse. Nodes
  // placed so far stay in the tree, and containers still open need no closing because their links
  // and counts are kept up to date by Place.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    failed = true;
    error = ex.what();
    // Removes the library's leading "[json.exception...] " tag, so that the problem message starts
    // with the readable part.
    if (const auto p = error.find("] ");
        error.rfind("[json.exception", 0) == 0 && p != std::string::npos)
      error.erase(0, p + 2);
    // A number that runs up to the end of a truncated file may have lost digits: drop it.
    if (lastWasNumber_ && EndsWithLastNumber()) DropLastValue();
    return false;
  }

 private:
  // Building state of an open container. Siblings are linked forward only, so the last child is
  // remembered for appending and the one before it for taking the last one out again.
  struct Open_ {
    std::uint32_t node;
    std::uint32_t last = 0, beforeLast = 0;  // the last two children placed
  };

  bool Scalar(const Node& n) {
    lastWasNumber_ = false;
    if (skip_ > 0) return true;
    Place(n);
    return true;
  }
  // Scalar clears lastWasNumber_, so the flag is set after it. A number in a skipped subtree
  // leaves it false, because no node was placed that could be dropped.
  bool Number(const Node& n) {
    const bool placed = skip_ == 0;
    Scalar(n);
    lastWasNumber_ = placed;
    return true;
  }
  // Handles both kinds of container. While skipping, skip_ counts open levels, so that
  // CloseContainer knows which closing bracket ends the skipped part.
  bool Open(Node::Type type) {
    lastWasNumber_ = false;
    if (skip_ > 0) {
      ++skip_;
      return true;
    }
    // With 64 containers open, the next one becomes a childless TooDeep node and skip_ goes to 1.
    // A container inside it makes that 2, two closings bring it back to 0, and the siblings that
    // follow are built normally. The cap also bounds stack_.
    if (static_cast<int>(stack_.size()) >= SaveJson::kMaxDepth) {
      Node n;
      n.type = Node::Type::TooDeep;
      Place(n);
      skip_ = 1;
      return true;
    }
    Node n;
    n.type = type;
    n.kids.first = 0;
    n.kids.count = 0;
    stack_.push_back(Open_{Place(n)});
    return true;
  }
  // A closing bracket in a skipped subtree must not pop stack_, since its opening one was never
  // pushed.
  bool CloseContainer() {
    lastWasNumber_ = false;
    if (skip_ > 0) {
      --skip_;
      return true;
    }
    if (!stack_.empty()) stack_.pop_back();
    return true;
  }
  // Adds a finished node to the innermost open container, or makes it the root when none is open,
  // and returns its index. Open calls this before pushing, so that the new container is linked
  // into its parent and not into itself.
  std::uint32_t Place(Node n) {
    if (stack_.empty()) {
      haveRoot = true;
      if (doc_.size() == 0) return doc_.Add(n);
      doc_.at(0) = n;
      return 0;
    }
    Open_& top = stack_.back();
    // Array elements get no name; the pending one would be a leftover from some earlier member.
    if (doc_.at(top.node).type == Node::Type::Object) {
      n.keyOff = pendingKeyOff_;
      n.keyLen = pendingKeyLen_;
    }
    const std::uint32_t index = doc_.Add(n);
    Node& parent = doc_.at(top.node);
    // The first child hangs from the parent, later ones from their predecessor's `next`. That
    // gives file order without walking the list.
    if (parent.kids.count == 0)
      parent.kids.first = index;
    else
      doc_.at(top.last).next = index;
    ++parent.kids.count;
    // This order matters: the old last child must be kept before it is overwritten.
    top.beforeLast = top.last;
    top.last = index;
    return index;
  }
  // Rebuilds an integer's text, since the parser hands over just the value for integers. JSON
  // allows no leading zeros, so the result equals the file's text except for "-0". The longest
  // 64-bit value takes 20 characters.
  template <class I>
  void SetLastNumberText(I v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    lastNumberText_.assign(buf, r.ptr);
  }
  // The input ends with the last number's text, right after a ':', ',' or '[' (and white space):
  // the number may have been cut short. ("-0" is read as the integer 0.)
  bool EndsWithLastNumber() const {
    // Example: a file cut to {"coinCount": 12 ends with "12", and after the space comes ':', so
    // the 12 may be the start of 1250 and is dropped. With {"a":2,"b2 the last number is also "2"
    // and the input ends in "2", but 'b' stands before it, so the 2 of "a" is kept.
    std::string_view in = input_;
    std::string_view text = lastNumberText_;
    if (in.size() >= 2 && in.substr(in.size() - 2) == "-0" && text == "0") text = "-0";
    if (in.size() < text.size() || in.substr(in.size() - text.size()) != text) return false;
    in.remove_suffix(text.size());
    while (!in.empty() &&
           (in.back() == ' ' || in.back() == '\n' || in.back() == '\r' || in.back() == '\t'))
      in.remove_suffix(1);
    // Demanding a separator in front makes sure that the whole number was matched and not just its
    // last digits.
    return !in.empty() && (in.back() == ':' || in.back() == ',' || in.back() == '[');
  }
  // The number just placed is the newest node and the last child of the innermost container.
  void DropLastValue() {
    if (stack_.empty()) {
      haveRoot = false;
      return;
    }
    Open_& top = stack_.back();
    // Goes on only if the container has a child and that child is the newest node, since PopBack
    // can remove no other.
    if (top.last == 0 || top.last + 1 != doc_.size()) return;
    Node& parent = doc_.at(top.node);
    // Unlinks the node before it is popped. For [1,2,3 the count falls from 3 to 2 and the node of
    // 2 gets next = 0; for [1 the array becomes empty.
    if (--parent.kids.count == 0)
      parent.kids.first = 0;
    else
      doc_.at(top.beforeLast).next = 0;
    // beforeLast is not restored, so one drop per container is what this supports. parse_error
    // ends the parse right after it.
    top.last = top.beforeLast;
    doc_.PopBack();
  }

  std::string_view input_;
  Doc& doc_;
  std::vector<Open_> stack_;  // open containers, innermost last
  // Name of the member whose value is awaited, as a place in the document's text buffer.
  std::uint32_t pendingKeyOff_ = 0, pendingKeyLen_ = 0;
  int skip_ = 0;  // > 0 while inside a subtree nested deeper than kMaxDepth
  bool lastWasNumber_ = false;
  // Text of the last number event, including those in skipped subtrees; it has meaning just while
  // lastWasNumber_ is set.
  std::string lastNumberText_;
};

// Folds A-Z by hand so that the result does not depend on the locale. Other bytes, those of UTF-8
// sequences included, must match exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The member of `obj` named `name`: the last exact match, else the last match ignoring case.
Node* FindMember(Doc& doc, Node& obj, std::string_view name) {
  // The whole list is walked because later duplicates win. With "Slot", "slot", "SLOT" in the
  // file, a search for "slot" returns the second; without it, "SLOT" would win. Returns null when
  // nothing matches.
  Node* exact = nullptr;
  Node* inexact = nullptr;
  doc.ForEachChild(obj, [&](Node& m) {
    const std::string_view key = doc.Key(m);
    if (key == name)
      exact = &m;
    else if (!exact && EqualsIgnoreAsciiCase(key, name))
      inexact = &m;
  });
  return exact ? exact : inexact;
}

// Absent covers a missing and a null member and is not reported by itself. Bad means that the
// value was there but unusable, and that the reader has already reported it.
enum class Got { Absent, Ok, Bad };

// Reads records out of the tree, moving strings out of it, and collects problems with their paths.
class RecordReader {
 public:
  // Holds references, so the document and the problem list must outlive the reader. Problems are
  // appended after those already in the list, such as the syntax error.
  RecordReader(Doc& doc, std::vector<SaveProblem>& problems) : doc_(doc), problems_(problems) {}

  Doc& doc() { return doc_; }

  // The path is the position at the moment of the call, so a caller must report before it pops its
  // own segment.
  void Problem(SaveProblem::Kind kind, std::string message) {
    // A hostile file may hold millions of bad values: the first ones are listed, the rest
    // counted in one last entry.
    if (problems_.size() < kMaxProblems) {
      problems_.push_back(SaveProblem{kind, Path(), std::move(message)});
      return;
    }
    // The 1001st problem adds the closing entry, and later ones just rewrite its count. This
    // relies on nobody else appending to the list in the meantime, since the entry is found with
    // back().
    if (++moreProblems_ == 1) problems_.push_back(SaveProblem{kind, "", ""});
    problems_.back().message = std::to_string(moreProblems_) + " more problems";
  }
  void WrongType(const char* expected, const Node& found) {
    Problem(SaveProblem::Kind::WrongType,
            std::string("expected ") + expected + ", found " + TypeName(found));
  }

  // Looks up a member and runs `read` on it with the path extended; `read` returns false when the
  // value was not usable.
  template <class F>
  Got Field(Node& obj, std::string_view name, F&& read) {
    Node* n = FindMember(doc_, obj, name);
    // A null counts as absent even when it was the exact match, so it also hides a usable member
    // whose name differs in case. The destination keeps the value it had.
    if (!n || n->type == Node::Type::Null) return Got::Absent;
    path_.push_back(Segment{std::string(name), -1});
    const bool ok = read(*n);
    path_.pop_back();
    return ok ? Got::Ok : Got::Bad;
  }

  // Wraps a field read: r.Require(r.ListField(...), name). Bad is passed over because it was
  // reported already, so "inventory": 5 gives one WrongType problem and no Missing one on top.
  void Require(Got got, std::string_view name) {
    if (got != Got::Absent) return;
    path_.push_back(Segment{std::string(name), -1});
    Problem(SaveProblem::Kind::Missing, "a member that loading needs is absent or null");
    path_.pop_back();
  }

  // Scalars.
  bool Int(Node& n, int& out) {
    // Int holds negative values in practice, since the parser stores numbers without a minus sign
    // as UInt. Both are tested, and `out` is written on success only, so a failure leaves the
    // default.
    if (n.type == Node::Type::Int && n.i >= INT32_MIN && n.i <= INT32_MAX) {
      out = static_cast<int>(n.i);
      return true;
    }
    if (n.type == Node::Type::UInt && n.u <= static_cast<std::uint64_t>(INT32_MAX)) {
      out = static_cast<int>(n.u);
      return true;
    }
    // An integer such as 3000000000 has the right JSON type but the wrong size, so it gets a
    // message of its own; "expected an int, found an integer" would puzzle the reader.
    if (n.type == Node::Type::Int || n.type == Node::Type::UInt)
      Problem(SaveProblem::Kind::WrongType, "integer out of the range of an int (32-bit)");
    else
      WrongType("an int", n);
    return false;
  }
  // Works as Int does. A signed node fits as it is, so the range test is needed for UInt alone,
  // above 9223372036854775807.
  bool Long(Node& n, std::int64_t& out) {
    if (n.type == Node::Type::Int) {
      out = n.i;
      return true;
    }
    if (n.type == Node::Type::UInt && n.u <= static_cast<std::uint64_t>(INT64_MAX)) {
      out = static_cast<std::int64_t>(n.u);
      return true;
    }
    if (n.type == Node::Type::UInt)
      Problem(SaveProblem::Kind::WrongType, "integer out of the range of a long (64-bit)");
    else
      WrongType("a long", n);
    return false;
  }
  bool Float(Node& n, float& out) {
    switch (n.type) {
      case Node::Type::Int:
        // Large integers round to the nearest float, and that is not reported: 16777217 reads as
        // 16777216.
        out = static_cast<float>(n.i);
        return true;
      case Node::Type::UInt:
        out = static_cast<float>(n.u);
        return true;
      case Node::Type::Float:
        if (n.floatOk) {
          out = n.f;
          return true;
        }
        Problem(SaveProblem::Kind::WrongType, "number out of the range of a float");
        return false;
      default:
        WrongType("a number", n);
        return false;
    }
  }
  bool Bool(Node& n, bool& out) {
    if (n.type == Node::Type::Bool) {
      out = n.b;
      return true;
    }
    WrongType("a boolean", n);
    return false;
  }
  bool String(Node& n, std::string& out) {
    if (n.type == Node::Type::String) {
      out = doc_.Str(n);
      return true;
    }
    WrongType("a string", n);
    return false;
  }
  // Overload for members that may be null. The optional is engaged just on success, so "" in the
  // file stays distinct from an absent member.
  bool String(Node& n, std::optional<std::string>& out) {
    if (n.type == Node::Type::String) {
      out = std::string(doc_.Str(n));
      return true;
    }
    WrongType("a string", n);
    return false;
  }

  // Member shorthands.
  Got IntField(Node& obj, std::string_view name, int& out) {
    return Field(obj, name, [&](Node& n) { return Int(n, out); });
  }
  // A count: a negative value (an overflow written back by an older build, a
  // flipped sign) reads as 0 and is reported.
  Got CountField(Node& obj, std::string_view name, int& out) {
    return Field(obj, name, [&](Node& n) {
      // An integer too big for an int ends here with Int's own problem and leaves the default. A
      // negative one is reported too, but the field still counts as read, so the result is Ok.
      if (!Int(n, out)) return false;
      if (out < 0) {
        Problem(SaveProblem::Kind::WrongType, "a negative count, read as 0");
        out = 0;
      }
      return true;
    });
  }
  Got LongField(Node& obj, std::string_view name, std::int64_t& out) {
    return Field(obj, name, [&](Node& n) { return Long(n, out); });
  }
  Got FloatField(Node& obj, std::string_view name, float& out) {
    return Field(obj, name, [&](Node& n) { return Float(n, out); });
  }
  Got BoolField(Node& obj, std::string_view name, bool& out) {
    return Field(obj, name, [&](Node& n) { return Bool(n, out); });
  }
  Got StringField(Node& obj, std::string_view name, std::optional<std::string>& out) {
    return Field(obj, name, [&](Node& n) { return String(n, out); });
  }

  // Containers. A list's or map's entries of the wrong type (null included) are dropped.
  bool StringList(Node& n, std::vector<std::string>& out) {
    if (n.type != Node::Type::Array) {
      WrongType("an array", n);
      return false;
    }
    out.clear();
    out.reserve(n.kids.count);
    // Counts the dropped entries too, so the reported index is the one in the file: ["a", 5, "b"]
    // gives the list a, b and a problem whose path ends in "/1".
    long k = 0;
    doc_.ForEachChild(n, [&](Node& item) {
      if (item.type == Node::Type::String) {
        out.emplace_back(doc_.Str(item));
      } else {
        path_.push_back(Segment{{}, k});
        WrongType("a string", item);
        path_.pop_back();
      }
      ++k;
    });
    return true;
  }
  Got StringListField(Node& obj, std::string_view name, std::vector<std::string>& out) {
    return Field(obj, name, [&](Node& n) { return StringList(n, out); });
  }
  Got StringListField(Node& obj, std::string_view name,
                      std::optional<std::vector<std::string>>& out) {
    // Fills a local list first, so that a value that is not an array leaves the optional empty. An
    // empty array engages it with an empty list, which Require does not count as absent.
    return Field(obj, name, [&](Node& n) {
      std::vector<std::string> list;
      if (!StringList(n, list)) return false;
      out = std::move(list);
      return true;
    });
  }

  // The generic step for nested records: checks for an object, then lets `readMembers` fill `out`.
  // It returns true even if members inside were bad; those keep their defaults, so one broken
  // value does not cost the whole record.
  template <class T, class F>
  bool Record(Node& n, T& out, F&& readMembers) {
    if (n.type != Node::Type::Object) {
      WrongType("an object", n);
      return false;
    }
    readMembers(*this, n, out);
    return true;
  }
  template <class T, class F>
  Got RecordField(Node& obj, std::string_view name, std::optional<T>& out, F&& readMembers) {
    return Field(obj, name, [&](Node& n) {
      // The record starts from its defaults and is moved into the optional once it proved to be an
      // object.
      T value{};
      if (!Record(n, value, readMembers)) return false;
      out = std::move(value);
      return true;
    });
  }

  // Like StringList, but for entries that are records. Record itself reports an entry that is not
  // an object, so the segment with the index is pushed before the call.
  template <class T, class F>
  bool List(Node& n, std::vector<T>& out, F&& readMembers) {
    if (n.type != Node::Type::Array) {
      WrongType("an array", n);
      return false;
    }
    out.clear();
    out.reserve(n.kids.count);
    long k = 0;
    doc_.ForEachChild(n, [&](Node& item) {
      path_.push_back(Segment{{}, k++});
      T value{};
      if (Record(item, value, readMembers)) out.push_back(std::move(value));
      path_.pop_back();
    });
    return true;
  }
  template <class T, class F>
  Got ListField(Node& obj, std::string_view name, std::vector<T>& out, F&& readMembers) {
    return Field(obj, name, [&](Node& n) { return List(n, out, readMembers); });
  }
  template <class T, class F>
  Got ListField(Node& obj, std::string_view name, std::optional<std::vector<T>>& out,
                F&& readMembers) {
    return Field(obj, name, [&](Node& n) {
      std::vector<T> list;
      if (!List(n, list, readMembers)) return false;
      out = std::move(list);
      return true;
    });
  }

  // A map: every member of the object, in file order; of duplicate keys the last value wins at
  // the first one's place (as assigning into a dictionary does).
  template <class T, class F>
  bool Map(Node& n, OrderedMap<T>& out, F&& readMembers) {
    if (n.type != Node::Type::Object) {
      WrongType("an object", n);
      return false;
    }
    out.clear();
    std::unordered_map<std::string_view, std::size_t> index;  // key → position in `out`
    // Looking up each key in the list is quadratic, which is fine for up to 16 members and would
    // be slow for a huge file. Beyond that the hash index takes over. Its keys are views into the
    // document's text, which does not change while records are read.
    const bool useIndex = n.kids.count > 16;
    doc_.ForEachChild(n, [&](Node& m) {
      const std::string_view key = doc_.Key(m);
      path_.push_back(Segment{std::string(key), -1});
      T value{};
      // With {"a": A, "b": B, "a": C} the result is a = C, then b = B. If C is not an object it is
      // reported and dropped, and a keeps A.
      if (Record(m, value, readMembers)) {
        T* existing = nullptr;
        if (useIndex) {
          if (auto it = index.find(key); it != index.end())
            existing = &out.begin()[static_cast<long>(it->second)].second;
        } else {
          existing = out.Find(std::string(key));
        }
        if (existing) {
          *existing = std::move(value);
        } else {
          // The position is taken before the append, when the size is still the index the new
          // entry will get.
          if (useIndex) index.emplace(key, out.size());
          out.AppendUnchecked(std::string(key), std::move(value));
        }
      }
      path_.pop_back();
    });
    return true;
  }
  template <class T, class F>
  Got MapField(Node& obj, std::string_view name, OrderedMap<T>& out, F&& readMembers) {
    return Field(obj, name, [&](Node& n) { return Map(n, out, readMembers); });
  }
  template <class T, class F>
  Got MapField(Node& obj, std::string_view name, std::optional<OrderedMap<T>>& out,
               F&& readMembers) {
    return Field(obj, name, [&](Node& n) {
      OrderedMap<T> map;
      if (!Map(n, map, readMembers)) return false;
      out = std::move(map);
      return true;
    });
  }

 private:
  // One step of the path to the value being read. A step with index -1 is a member name, even if
  // that name is empty.
  struct Segment {
    std::string key;  // a member name, or empty with index >= 0 for an array element
    long index = -1;
  };

  // Builds a JSON Pointer (RFC 6901), in which '~' and '/' inside a name are escaped. Element 2 of
  // a member named "a/b" becomes "/a~1b/2", and the top level is the empty string.
  std::string Path() const {
    std::string p;
    for (const auto& seg : path_) {
      p.push_back('/');
      if (seg.index >= 0) {
        p += std::to_string(seg.index);
        continue;
      }
      for (char c : seg.key) {
        if (c == '~')
          p += "~0";
        else if (c == '/')
          p += "~1";
        else
          p.push_back(c);
      }
    }
    return p;
  }

  // Bounds the memory for problems; with the closing entry RecordReader lets the list grow to
  // 1001.
  static constexpr std::size_t kMaxProblems = 1000;
  Doc& doc_;
  std::vector<SaveProblem>& problems_;
  std::size_t moreProblems_ = 0;
  std::vector<Segment> path_;
};

// ---- The records ----

void ReadPartSave(RecordReader& r, Node& n, PartSave& p) {
  r.IntField(n, "slot", p.slot);
  r.StringField(n, "id", p.id);
}

// Nothing is required here, so a vehicle that lacks members is kept with those left at their
// defaults.
void ReadVehicleDNA(RecordReader& r, Node& n, VehicleDNA& v) {
  r.IntField(n, "saveSlotPosition", v.saveSlotPosition);
  r.StringField(n, "teamId", v.teamId);
  r.StringField(n, "bodyId", v.bodyId);
  r.StringField(n, "wheelFrontId", v.wheelFrontId);
  r.StringField(n, "wheelBackId", v.wheelBackId);
  r.ListField(n, "parts", v.parts, ReadPartSave);
  r.StringField(n, "helmetId", v.helmetId);
  r.StringField(n, "skinB64", v.skinB64);
  // "IsValid" is written only, never read back.
}

// A missing list is reported here at its full path, for instance "/unlocks/unlockedCups". If
// "unlocks" itself is missing this is never called, and ReadGameSave3 or ReadGameSave4 reports
// that one member.
void ReadUnlocks(RecordReader& r, Node& n, Unlocks& u) {
  r.Require(r.StringListField(n, "unlockedSingleRaceLevels", u.unlockedSingleRaceLevels),
            "unlockedSingleRaceLevels");
  r.Require(r.StringListField(n, "unlockedCups", u.unlockedCups), "unlockedCups");
}

void ReadInventory(RecordReader& r, Node& n, InventoryDNA& inv) {
  r.Require(r.StringListField(n, "ownedBodies", inv.ownedBodies), "ownedBodies");
  r.Require(r.StringListField(n, "ownedWheels", inv.ownedWheels), "ownedWheels");
  r.Require(r.StringListField(n, "ownedStickers", inv.ownedStickers), "ownedStickers");
  r.Require(r.StringListField(n, "ownedHelmets", inv.ownedHelmets), "ownedHelmets");
  r.Require(r.StringListField(n, "ownedParts", inv.ownedParts), "ownedParts");
  r.CountField(n, "ownedSlots", inv.ownedSlots);
}

void ReadSeasonalEvents(RecordReader& r, Node& n, SeasonalEvents& s) {
  r.StringListField(n, "viewedEventKeys", s.viewedEventKeys);
}

// Member names must match WriteLevelStats letter for letter to be exact matches. The numbers go
// through CountField, so a negative one is stored as 0.
void ReadLevelStats(RecordReader& r, Node& n, LevelStats& s) {
  r.CountField(n, "numPlays", s.numPlays);
  r.CountField(n, "numFinishes", s.numFinishes);
  r.CountField(n, "starCount", s.starCount);
  r.CountField(n, "highestPosition", s.highestPosition);
  r.FloatField(n, "fastestTime", s.fastestTime);
  r.CountField(n, "coinsCollected", s.coinsCollected);
}

void ReadCupStats(RecordReader& r, Node& n, CupStats& s) {
  r.CountField(n, "numPlays", s.numPlays);
  r.CountField(n, "numWins", s.numWins);
}

// Read as the value type of Stats::vehicleStats, so a map is nested in a map here; the path then
// holds both keys.
void ReadVehicleStats(RecordReader& r, Node& n, VehicleStats& s) {
  r.MapField(n, "cupStats", s.cupStats, ReadCupStats);
  r.BoolField(n, "hasChanged", s.hasChanged);
}

void ReadStats(RecordReader& r, Node& n, Stats& s) {
  r.MapField(n, "levelStats", s.levelStats, ReadLevelStats);
  r.MapField(n, "cupStats", s.cupStats, ReadCupStats);
  r.MapField(n, "vehicleStats", s.vehicleStats, ReadVehicleStats);
}

// The per-level record of versions 1 and 2. Its names mix upper and lower case at the start and
// differ from those of LevelStats.
void ReadLevelDNA(RecordReader& r, Node& n, LevelDNA& l) {
  r.CountField(n, "StarCount", l.StarCount);
  r.CountField(n, "CoinsCollected", l.CoinsCollected);
  r.FloatField(n, "FastestTime", l.FastestTime);
  r.CountField(n, "HighestPosition", l.HighestPosition);
  r.BoolField(n, "isLocked", l.isLocked);
  r.CountField(n, "levelCompleteCount", l.levelCompleteCount);
}

// The members the four versions share at the top.
template <class G>
void ReadHead(RecordReader& r, Node& n, G& g) {
  // The probe in SaveJson::Read has already accepted this member, so the second read yields the
  // same number and adds no problem.
  r.IntField(n, "saveVersion", g.saveVersion);
  r.StringField(n, "selectedLanguage", g.selectedLanguage);
  r.BoolField(n, "hasAgreedToTerms", g.hasAgreedToTerms);
  r.IntField(n, "selectedVehiclePosition", g.selectedVehiclePosition);
  r.CountField(n, "coinCount", g.coinCount);
}

// Version 1 reports just a missing inventory. Missing results or vehicles pass without a problem,
// unlike in version 2.
void ReadGameSave1(RecordReader& r, Node& n, GameSave1& g) {
  ReadHead(r, n, g);
  r.MapField(n, "results", g.results, ReadLevelDNA);
  r.ListField(n, "vehicles", g.vehicles, ReadVehicleDNA);
  r.Require(r.RecordField(n, "inventory", g.inventory, ReadInventory), "inventory");
}

void ReadGameSave2(RecordReader& r, Node& n, GameSave2& g) {
  ReadHead(r, n, g);
  r.LongField(n, "lastLaunchTimestamp", g.lastLaunchTimestamp);
  r.Require(r.MapField(n, "results", g.results, ReadLevelDNA), "results");
  r.Require(r.ListField(n, "vehicles", g.vehicles, ReadVehicleDNA), "vehicles");
  r.Require(r.RecordField(n, "inventory", g.inventory, ReadInventory), "inventory");
}

void ReadGameSave3(RecordReader& r, Node& n, GameSave3& g) {
  ReadHead(r, n, g);
  r.LongField(n, "lastLaunchTimestamp", g.lastLaunchTimestamp);
  r.Require(r.ListField(n, "vehicles", g.vehicles, ReadVehicleDNA), "vehicles");
  r.Require(r.RecordField(n, "unlocks", g.unlocks, ReadUnlocks), "unlocks");
  r.Require(r.RecordField(n, "inventory", g.inventory, ReadInventory), "inventory");
  r.Require(r.RecordField(n, "stats", g.stats, ReadStats), "stats");
}

// The order of the reads sets the order of the problems, not what is found, as FindMember searches
// the whole object for each name. The two mute flags are not required, since the writer leaves
// them out when they are false.
void ReadGameSave4(RecordReader& r, Node& n, GameSave4& g) {
  ReadHead(r, n, g);
  r.LongField(n, "lastLaunchTimestamp", g.lastLaunchTimestamp);
  r.Require(r.ListField(n, "vehicles", g.vehicles, ReadVehicleDNA), "vehicles");
  r.Require(r.RecordField(n, "unlocks", g.unlocks, ReadUnlocks), "unlocks");
  r.Require(r.RecordField(n, "inventory", g.inventory, ReadInventory), "inventory");
  r.Require(r.RecordField(n, "seasonalEvents", g.seasonalEvents, ReadSeasonalEvents),
            "seasonalEvents");
  r.Require(r.RecordField(n, "stats", g.stats, ReadStats), "stats");
  r.BoolField(n, "isMusicMuted", g.isMusicMuted);
  r.BoolField(n, "isSoundMuted", g.isSoundMuted);
}

// Knows the four JSON white space characters and returns true for empty text, so a file of zero
// bytes counts as empty as well.
bool OnlyWhiteSpace(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  return true;
}

}  // namespace

SaveFileContent SaveJson::Read(std::string_view bytes) {
  SaveFileContent content;
  std::string_view body = bytes;
  // The mark is removed for the emptiness test alone. The parser gets the full bytes and skips the
  // mark itself.
  if (body.size() >= 3 && body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  if (OnlyWhiteSpace(body)) {
    content.empty = true;
    content.problems.push_back(SaveProblem{SaveProblem::Kind::NotJson, "", "the file is empty"});
    return content;
  }

  Doc doc(bytes.size());
  TreeBuilder tree(bytes, doc);
  // Syntax errors arrive through parse_error, not as exceptions. Another exception from the parser
  // is turned into the same kind of failure, and what was built so far is still read. Running out
  // of memory says nothing about the file, so it goes on to the caller.
  try {
    nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &tree);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    tree.failed = true;
    tree.error = e.what();
  }
  // Not the end of the matter: with a root in the tree, reading goes on and the content may carry
  // both a record and this problem. Text after the closing brace of a complete object is such a
  // case.
  if (tree.failed)
    content.problems.push_back(SaveProblem{SaveProblem::Kind::NotJson, "", tree.error});
  if (!tree.haveRoot) return content;

  RecordReader r(doc, content.problems);
  // The reference stays good below, because no node is added or moved once parsing is over.
  Node& root = doc.at(0);
  if (root.type != Node::Type::Object) {
    r.WrongType("an object at the top level", root);
    return content;
  }

  int version = 0;
  // A missing or null version is not Bad: `version` stays 0, which is stored, and the switch then
  // creates no record.
  if (r.IntField(root, "saveVersion", version) == Got::Bad) return content;  // -1: no record
  content.saveVersion = version;
  switch (version) {
    case 1:
      // The record is created in place with its defaults and then filled, so members that are
      // absent or bad show those defaults.
      ReadGameSave1(r, root, content.record.emplace<GameSave1>());
      break;
    case 2:
      ReadGameSave2(r, root, content.record.emplace<GameSave2>());
      break;
    case 3:
      ReadGameSave3(r, root, content.record.emplace<GameSave3>());
      break;
    case 4:
      ReadGameSave4(r, root, content.record.emplace<GameSave4>());
      break;
    // A number outside 1 to 4 leaves the record unset and adds no problem; the caller can see the
    // number in saveVersion.
    default:
      break;
  }
  return content;
}

}  // namespace zk
