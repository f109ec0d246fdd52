/*
 * Walks the byte stream once, front to back, with a single cursor that nearly all reads move
 * through a bounds check. The header is checked first, then the first object is decoded as the
 * root, then any further top-level records are walked until the end record. Class and array
 * records recurse: their members and elements come back through the same object dispatcher, with a
 * depth counter passed down. Class layouts met on the way are remembered, because later records
 * may reuse them by id. Only a root Int32 matrix is stored; other values are stepped over, and a
 * malformed stream ends the walk with an NrbfError.
 */
#include "game/level/nrbf_reader.h"

#include <unordered_map>
#include <vector>

namespace {

// Record types (RecordTypeEnumeration).
enum Record : std::uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
};

// BinaryTypeEnumeration: how a member or an array element is typed.
enum BinaryType : std::uint8_t {
  kPrimitive = 0,
  kString = 1,
  kObject = 2,
  kSystemClass = 3,
  kClass = 4,
  kObjectArray = 5,
  kStringArray = 6,
  kPrimitiveArray = 7,
};

// BinaryArrayTypeEnumeration.
enum ArrayType : std::uint8_t {
  kSingle = 0,
  kJagged = 1,
  kRectangular = 2,
  kSingleOffset = 3,
  kJaggedOffset = 4,
  kRectangularOffset = 5,
};

constexpr std::uint8_t kInt32 = 8;  // PrimitiveTypeEnumeration value of Int32
// Bounds the recursion Object, Members or RecordElements, Member, Object, so a deeply nested
// stream fails with a message instead of exhausting the stack. The root is at depth 0 and depth 64
// is still accepted.
constexpr int kMaxDepth = 64;
constexpr int kMaxRank = 32;

// Doubles as the validity test for primitive codes: PrimitiveType rejects those that give nullptr
// here (0, 4, 17 and anything above 18), so a code it returned can be turned into a string.
const char* PrimitiveName(std::uint8_t p) {
  switch (p) {
    case 1: return "Boolean";
    case 2: return "Byte";
    case 3: return "Char";
    case 5: return "Decimal";
    case 6: return "Double";
    case 7: return "Int16";
    case 8: return "Int32";
    case 9: return "Int64";
    case 10: return "SByte";
    case 11: return "Single";
    case 12: return "TimeSpan";
    case 13: return "DateTime";
    case 14: return "UInt16";
    case 15: return "UInt32";
    case 16: return "UInt64";
    case 18: return "String";
    default: return nullptr;
  }
}

// The default of kObject means "read a record", which is how members of a class stored without
// type information are handled.
struct MemberType {
  std::uint8_t binary = kObject;
  std::uint8_t primitive = 0;  // for kPrimitive and kPrimitiveArray
};

// Good for one Run: the cursor is not reset. The bytes are viewed, not copied, so they must
// outlive the walker.
class Walker {
 public:
  explicit Walker(std::span<const std::uint8_t> bytes) : b_(bytes) {}

  NrbfContent Run() {
    if (b_.empty()) Fail("the file is empty");
    const std::uint8_t first = Byte("the serialization header");
    if (first != kHeader) Fail("not a binary serialization stream (the first record is of type " + std::to_string(first) + ", not the header)");
    const std::int32_t rootId = Int32("the serialization header");
    Int32("the serialization header");  // header id: unused
    const std::int32_t major = Int32("the serialization header");
    const std::int32_t minor = Int32("the serialization header");
    if (major != 1 || minor != 0)
      Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor) + " (expected 1.0)");

    NrbfContent content;
    bool haveRoot = false;
    for (;;) {
      // Remembered so the type byte can be given back: Root and TopLevel read it again themselves.
      const std::size_t at = pos_;
      const std::uint8_t type = Byte("a record");
      // An end record before any object also leaves the loop here, and the haveRoot check below
      // turns it into an error.
      if (type == kMessageEnd) break;
      if (!haveRoot) {
        // The root object comes first; libraries may precede it.
        if (type == kBinaryLibrary) {
          Library();
          continue;
        }
        pos_ = at;
        content = Root(rootId);
        haveRoot = true;
        if (content.table) {
          // A table is exactly its array: the end record must follow.
          const std::size_t endAt = pos_;
          if (Byte("the end record") != kMessageEnd) Fail("expected the end record after the table", endAt);
          break;
        }
        // A root that is not a table may be followed by the objects it refers to, so the walk goes
        // on to prove the rest of the stream well formed.
        continue;
      }
      pos_ = at;
      TopLevel(0);
    }
    if (!haveRoot) Fail("the stream holds no object");
    if (pos_ != b_.size()) Fail(std::to_string(b_.size() - pos_) + " bytes follow the end record");
    return content;
  }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t pos_ = 0;
  // Filled by the class records that carry their member list and read by kClassWithId, which
  // carries only an id. A later class with the same id replaces the entry.
  std::unordered_map<std::int32_t, std::vector<MemberType>> classes_;  // member types by object id

  [[noreturn]] void Fail(const std::string& what, std::size_t at) const {
    throw NrbfError("byte " + std::to_string(at) + ": " + what);
  }
  [[noreturn]] void Fail(const std::string& what) const { Fail(what, pos_); }

  // Cannot wrap, because pos_ only advances after the bytes were checked and so stays at or below
  // the size.
  std::size_t Left() const { return b_.size() - pos_; }
  void Need(std::size_t n, const std::string& what) {
    // Compares against what is left rather than adding n to pos_, a sum that could overflow for a
    // huge n.
    if (n > Left())
      Fail("the stream ends inside " + what + " (" + std::to_string(n) + " bytes needed, " + std::to_string(Left()) + " left)");
  }
  void Skip(std::size_t n, const std::string& what) {
    Need(n, what);
    pos_ += n;
  }
  std::uint8_t Byte(const std::string& what) {
    Need(1, what);
    return b_[pos_++];
  }
  std::int32_t Int32(const std::string& what) {
    Need(4, what);
    // Little-endian whatever the host's byte order: 02 01 00 00 gives 2 + 256 = 258. The bytes are
    // widened to unsigned first so that shifting the top one by 24 cannot overflow a signed int.
    const std::uint32_t v = std::uint32_t(b_[pos_]) | std::uint32_t(b_[pos_ + 1]) << 8 | std::uint32_t(b_[pos_ + 2]) << 16 |
                            std::uint32_t(b_[pos_ + 3]) << 24;
    pos_ += 4;
    return static_cast<std::int32_t>(v);
  }
  // Callers cast the result to unsigned types, where a negative number would become an enormous
  // length. The error points at the number's first byte, not past it.
  std::int32_t Count(const std::string& what) {
    const std::size_t at = pos_;
    const std::int32_t n = Int32(what);
    if (n < 0) Fail(what + " is negative (" + std::to_string(n) + ")", at);
    return n;
  }

  // LengthPrefixedString: a 7-bit encoded length of at most five bytes, then that many UTF-8 bytes.
  std::string String(const std::string& what, bool keep = false) {
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      const std::uint8_t part = Byte(what);
      // The fifth byte supplies bits 28 and up, so only its low three bits may be set, which keeps
      // the length within 2^31 - 1. The mask covers the continuation bit too, so the loop cannot
      // reach a sixth byte.
      if (i == 4 && (part & 0xF8)) Fail("the length of " + what + " is out of range", at);
      // Low seven bits come first: AC 02 gives 44 + (2 << 7) = 300.
      length |= std::uint32_t(part & 0x7F) << (7 * i);
      if (!(part & 0x80)) break;
    }
    Need(length, what);
    std::string text;
    if (keep) {
      // Kept only for messages: printable ASCII, cut short.
      for (std::size_t i = 0; i < length && text.size() < 80; ++i) {
        const char c = static_cast<char>(b_[pos_ + i]);
        text += c >= 0x20 && c < 0x7f ? c : '?';
      }
    }
    // Moves past the full length even when the kept text was cut short or not kept at all.
    pos_ += length;
    return text;
  }

  std::uint8_t PrimitiveType(const std::string& what) {
    const std::size_t at = pos_;
    const std::uint8_t p = Byte(what);
    if (!PrimitiveName(p)) Fail("unknown primitive type " + std::to_string(p) + " in " + what, at);
    return p;
  }

  // One raw value of a primitive type.
  void PrimitiveValue(std::uint8_t p, const std::string& what) {
    switch (p) {
      case 1: case 2: case 10: Skip(1, what); return;
      case 7: case 14: Skip(2, what); return;
      case 8: case 11: case 15: Skip(4, what); return;
      case 6: case 9: case 12: case 13: case 16: Skip(8, what); return;
      // A Decimal is written as text in this format, so it is skipped like a string.
      case 5: case 18: String(what); return;
      case 3: {  // one UTF-8 encoded character
        const std::uint8_t lead = Byte(what);
        // The lead byte tells how many bytes follow: 0x41 none, 0xC3 one, 0xE2 two, 0xF0 three. A
        // continuation byte such as 0x80 cannot start a character and gives 99.
        const std::size_t more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 99;
        if (more == 99) Fail("a malformed character in " + what);
        Skip(more, what);
        return;
      }
      default: Fail("unknown primitive type " + std::to_string(p) + " in " + what);
    }
  }

  // Steps over fixed-size values in one move instead of one by one. A size of 0 marks the types of
  // varying length, Char, Decimal and String, which have to be walked.
  void PrimitiveValues(std::uint8_t p, std::uint64_t count, const std::string& what) {
    std::size_t size = 0;
    switch (p) {
      case 1: case 2: case 10: size = 1; break;
      case 7: case 14: size = 2; break;
      case 8: case 11: case 15: size = 4; break;
      case 6: case 9: case 12: case 13: case 16: size = 8; break;
      default: break;
    }
    if (size) {
      // Dividing avoids overflow, since count can be as large as 2^62. With 10 bytes left and a
      // size of 4, two values fit and a count of 3 fails.
      if (count > Left() / size)
        Fail("the stream ends inside " + what + " (" + std::to_string(count) + " values of " + std::to_string(size) +
             " bytes, " + std::to_string(Left()) + " bytes left)");
      pos_ += static_cast<std::size_t>(count) * size;
      return;
    }
    for (std::uint64_t i = 0; i < count; ++i) PrimitiveValue(p, what);  // each takes at least a byte
  }

  // Both parts are discarded; the record is read only to get past it.
  void Library() {
    Int32("a library record");
    String("a library name");
  }

  // ClassInfo: object id, name, member names. Answers the id and the member count.
  std::pair<std::int32_t, std::int32_t> ClassInfo(std::string* name) {
    const std::int32_t id = Int32("a class record");
    std::string n = String("a class name", name != nullptr);
    if (name) *name = std::move(n);
    const std::int32_t members = Count("a class's member count");
    // Each name takes at least its one length byte, so a count above the bytes left cannot be
    // true. Failing here also keeps the vectors that callers size by this count within the
    // stream's size.
    if (static_cast<std::size_t>(members) > Left()) Need(static_cast<std::size_t>(members), "a class's member names");
    for (std::int32_t i = 0; i < members; ++i) String("a member name");
    return {id, members};
  }

  // Two passes because the stream holds all the type tags first and only then the extra details,
  // in the same order.
  std::vector<MemberType> MemberTypes(std::int32_t members) {
    std::vector<MemberType> types(static_cast<std::size_t>(members));
    Need(types.size(), "a class's member types");
    for (auto& t : types) {
      const std::size_t at = pos_;
      t.binary = Byte("a member type");
      if (t.binary > kPrimitiveArray) Fail("unknown member type " + std::to_string(t.binary), at);
    }
    for (auto& t : types) AdditionalInfo(t, "a member's type");
    return types;
  }

  // How many bytes follow a tag depends on the tag, and consuming the wrong number would shift
  // everything after it. Class members and kBinaryArray elements share this; tags without details
  // fall to the default.
  void AdditionalInfo(MemberType& t, const std::string& what) {
    switch (t.binary) {
      case kPrimitive:
      case kPrimitiveArray: {
        const std::size_t at = pos_;
        t.primitive = PrimitiveType(what);
        // Rejected only for a single primitive; a primitive array may still name String as its
        // element type.
        if (t.binary == kPrimitive && t.primitive == 18) Fail("a primitive of type String in " + what, at);
        return;
      }
      case kSystemClass: String(what); return;
      case kClass:
        String(what);
        Int32(what);
        return;
      default: return;
    }
  }

  // A class's member values: raw values for primitive members, records for all others.
  void Members(const std::vector<MemberType>* types, std::int32_t count, int depth) {
    // A null `types` means the class came without type information, so each member is read as a
    // record.
    for (std::int32_t i = 0; i < count; ++i) {
      if (types && (*types)[static_cast<std::size_t>(i)].binary == kPrimitive) {
        PrimitiveValue((*types)[static_cast<std::size_t>(i)].primitive, "a member value");
      } else {
        const std::uint64_t nulls = Member(depth + 1);
        // A run record of length 1 is accepted, while one of 2 would swallow the member after it.
        if (nulls != 1) Fail("a run of nulls in place of one member");
      }
    }
  }

  // Elements held as records; a run of nulls counts for several.
  void RecordElements(std::uint64_t count, int depth) {
    // For five elements given as an object, a run of three nulls and an object, i goes 1, 4, 5. A
    // run of five after the first object exceeds the four left and fails. Member answers at least
    // 1, so the loop moves forward.
    for (std::uint64_t i = 0; i < count;) {
      const std::size_t at = pos_;
      const std::uint64_t n = Member(depth + 1);
      if (n > count - i) Fail("a run of nulls goes past the end of its array", at);
      i += n;
    }
  }

  // One member or array element given as a record; answers how many elements it stands for.
  std::uint64_t Member(int depth) {
    if (depth > kMaxDepth) Fail("objects are nested too deeply");
    for (;;) {
      const std::size_t at = pos_;
      const std::uint8_t type = Byte("a member");
      switch (type) {
        // Library records may stand before the real member and count for nothing, so this
        // continues the outer loop to read the next record.
        case kBinaryLibrary: Library(); continue;
        case kMemberPrimitiveTyped: PrimitiveValue(PrimitiveType("a typed member"), "a typed member"); return 1;
        case kMemberReference: Int32("a reference"); return 1;
        case kObjectNull: return 1;
        case kObjectNullMultiple256: {
          const std::uint8_t n = Byte("a run of nulls");
          // Zero would break the promise that a member stands for at least one element.
          if (n == 0) Fail("an empty run of nulls", at);
          return n;
        }
        case kObjectNullMultiple: {
          const std::int32_t n = Count("a run of nulls");
          if (n == 0) Fail("an empty run of nulls", at);
          return static_cast<std::uint64_t>(n);
        }
        default:
          // Gives the type byte back for Object to read. The null root keeps a nested Int32 matrix
          // from being taken for the table.
          pos_ = at;
          Object(depth, nullptr);
          return 1;
      }
    }
  }

  // A top-level record after the root: another object the root refers to.
  void TopLevel(int depth) {
    const std::size_t at = pos_;
    const std::uint8_t type = Byte("a record");
    if (type == kBinaryLibrary) {
      Library();
      return;
    }
    pos_ = at;
    Object(depth, nullptr);
  }

  // The one caller that hands Object a place for the result, so only the first object can yield a
  // table or a description. The id is compared after decoding, once the object has revealed it.
  NrbfContent Root(std::int32_t rootId) {
    NrbfContent content;
    const std::int32_t id = Object(0, &content);
    if (id != rootId) Fail("the first object (id " + std::to_string(id) + ") is not the root (id " + std::to_string(rootId) + ")");
    return content;
  }

  // A class, array or string record and everything inside it. Fills `root` when it is the root.
  // Answers the object's id.
  std::int32_t Object(int depth, NrbfContent* root) {
    if (depth > kMaxDepth) Fail("objects are nested too deeply");
    const std::size_t at = pos_;
    const std::uint8_t type = Byte("a record");
    // Does nothing for objects other than the root.
    auto describe = [&](std::string what) {
      if (root) root->what = std::move(what);
    };
    switch (type) {
      case kClassWithId: {
        const std::int32_t id = Int32("a class record");
        const std::int32_t metadata = Int32("a class record");
        const auto it = classes_.find(metadata);
        if (it == classes_.end()) Fail("a class record refers to unknown class metadata " + std::to_string(metadata), at);
        // A copy, because reading the members may meet a class record with the same id, which
        // would overwrite the stored list while it is being iterated.
        const std::vector<MemberType> types = it->second;
        describe("an object of a class");
        Members(&types, static_cast<std::int32_t>(types.size()), depth);
        return id;
      }
      case kSystemClassWithMembers:
      case kClassWithMembers:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes: {
        std::string name;
        const auto [id, members] = ClassInfo(&name);
        const bool typed = type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes;
        std::vector<MemberType> types;
        // Without type information each member gets the default MemberType, so a later
        // kClassWithId reusing this layout reads records as well.
        if (typed) types = MemberTypes(members);
        else types.assign(static_cast<std::size_t>(members), MemberType{});
        // System classes have no library id. For the others it sits after the type information, so
        // it must be read at this point, before the values.
        if (type == kClassWithMembers || type == kClassWithMembersAndTypes) Int32("a class record's library id");
        // Registered before the members are read, since a member may be another instance of this
        // same class, as in a linked list.
        classes_[id] = types;
        describe("an object of class " + name);
        Members(typed ? &types : nullptr, members, depth);
        return id;
      }
      case kBinaryObjectString: {
        const std::int32_t id = Int32("a string record");
        String("a string");
        describe("a string");
        return id;
      }
      case kArraySinglePrimitive: {
        const std::int32_t id = Int32("an array record");
        const std::int32_t length = Count("an array's length");
        const std::uint8_t p = PrimitiveType("an array record");
        if (p == 18) Fail("a primitive array of strings", at);
        describe(std::string("a single-dimension ") + PrimitiveName(p) + " array");
        PrimitiveValues(p, static_cast<std::uint64_t>(length), "an array's elements");
        return id;
      }
      case kArraySingleObject:
      case kArraySingleString: {
        const std::int32_t id = Int32("an array record");
        const std::int32_t length = Count("an array's length");
        describe(type == kArraySingleObject ? "a single-dimension object array" : "a single-dimension string array");
        RecordElements(static_cast<std::uint64_t>(length), depth);
        return id;
      }
      case kBinaryArray: return BinaryArray(depth, root, at);
      default:
        Fail("unexpected record of type " + std::to_string(type), at);
    }
  }

  // `at` is the position of the record's type byte, already consumed by Object, and is where most
  // shape errors are reported.
  std::int32_t BinaryArray(int depth, NrbfContent* root, std::size_t at) {
    const std::int32_t id = Int32("an array record");
    const std::uint8_t arrayType = Byte("an array record");
    if (arrayType > kRectangularOffset) Fail("unknown array type " + std::to_string(arrayType), at);
    const std::int32_t rank = Count("an array's rank");
    if (rank < 1 || rank > kMaxRank) Fail("an array of rank " + std::to_string(rank), at);
    std::vector<std::int32_t> lengths;
    std::uint64_t elements = 1;  // saturates: no stream holds 2^62 elements
    for (std::int32_t i = 0; i < rank; ++i) {
      lengths.push_back(Count("an array's length"));
      const auto n = static_cast<std::uint64_t>(lengths.back());
      // Capping keeps the product from wrapping to a small, plausible count. With three lengths of
      // 2^31 - 1 the first two multiply to just under 2^62 and the third brings the cap. The test
      // for zero also guards the division.
      elements = n != 0 && elements > (std::uint64_t(1) << 62) / n ? (std::uint64_t(1) << 62) : elements * n;
    }
    for (std::int32_t l : lengths)
      if (l == 0) elements = 0;
    // Lower bounds are present only for the offset types, one per dimension, between the lengths
    // and the element type. They are dropped, so a table's indexes start at 0 either way.
    if (arrayType == kSingleOffset || arrayType == kJaggedOffset || arrayType == kRectangularOffset)
      for (std::int32_t i = 0; i < rank; ++i) Int32("an array's lower bounds");
    MemberType element;
    {
      const std::size_t typeAt = pos_;
      element.binary = Byte("an array's element type");
      if (element.binary > kPrimitiveArray) Fail("unknown element type " + std::to_string(element.binary), typeAt);
      AdditionalInfo(element, "an array's element type");
    }
    const bool rectangular = arrayType == kRectangular || arrayType == kRectangularOffset;
    const bool jagged = arrayType == kJagged || arrayType == kJaggedOffset;
    // Anything but a primitive element is called "object" in messages, strings included.
    const std::string of = element.binary == kPrimitive ? std::string(PrimitiveName(element.primitive)) : "object";

    if (root && rectangular && rank == 2 && element.binary == kPrimitive && element.primitive == kInt32) {
      root->what = "a two-dimensional Int32 array";
      // Widened before multiplying: two lengths near 2^31 overflow an int, but their product fits
      // in 64 bits.
      const auto cells = static_cast<long long>(lengths[0]) * lengths[1];
      // Checked separately from the product because 0 x 2000000 has no cells and would pass the
      // cell limit.
      if (lengths[0] > kMaxNrbfTableCells || lengths[1] > kMaxNrbfTableCells)
        Fail("a table of " + std::to_string(lengths[0]) + " x " + std::to_string(lengths[1]) + " is larger than any level table", at);
      if (cells > kMaxNrbfTableCells)
        Fail("the table holds " + std::to_string(cells) + " cells, more than the " + std::to_string(kMaxNrbfTableCells) + " allowed", at);
      // Comes before the table is created, so a short stream claiming a million cells fails
      // without allocating them.
      Need(static_cast<std::size_t>(cells) * 4, "the table's elements");
      Table2D<int> table(lengths[0], lengths[1]);
      // The column loop must be the outer one to match the stream: a 2 x 3 table arrives as (0,0),
      // (0,1), (0,2), (1,0), (1,1), (1,2).
      for (int c = 0; c < table.columns(); ++c)
        for (int r = 0; r < table.rows(); ++r) table.at(c, r) = Int32("the table's elements");
      root->table = std::move(table);
      return id;
    }

    if (root) {
      if (jagged) root->what = "a jagged array";
      else if (rank == 1) root->what = "a single-dimension " + of + " array";
      else if (rank == 2) root->what = "a two-dimensional " + of + " array";
      else root->what = "a rank-" + std::to_string(rank) + " " + of + " array";
    }
    // Primitive elements are raw values with no record around them; other element types are
    // records and may use null runs. An array with a zero length reads nothing in either case.
    if (element.binary == kPrimitive) PrimitiveValues(element.primitive, elements, "an array's elements");
    else RecordElements(elements, depth);
    return id;
  }
};

}  // namespace

NrbfContent ReadNrbfTable(std::span<const std::uint8_t> bytes) { return Walker(bytes).Run(); }
