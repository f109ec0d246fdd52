/*
 * Feeds byte streams in the .NET binary serialization format to ReadNrbfTable, then runs
 * ConvertDatToJson over a scratch folder holding the same streams as files. Reading has three
 * outcomes: a table, a decoded object that is no table but is described in words, or an NrbfError.
 * The folder tests check how these outcomes become JSON files and log lines, and that one bad file
 * does not stop the rest. The stream builders at the top serve both halves, so a change to one
 * affects both.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "game/level/nrbf_reader.h"
#include "tests/game/level/level_test_support.h"

namespace {

using namespace level_test;

NrbfContent Read(const std::vector<std::uint8_t>& bytes) { return ReadNrbfTable(bytes); }

// Returns the NrbfError text, or "(decoded)" when reading succeeds. That marker contains none of
// the expected message parts, so a stream accepted by mistake fails its check. Other exception
// types pass through and fail the test.
std::string ErrorOf(const std::vector<std::uint8_t>& bytes) {
  try {
    Read(bytes);
  } catch (const NrbfError& e) {
    return e.what();
  }
  return "(decoded)";
}

// --- The other shapes a .dat file may hold ---
std::vector<std::uint8_t> SingleDimension() {
  Nrbf n;
  // After record type 15 come object id 1, length 3, element type 8 and the three values.
  n.Header().U8(15).I32(1).I32(3).U8(8).I32(4).I32(5).I32(6);  // ArraySinglePrimitive of Int32
  return n.End().bytes;
}
std::vector<std::uint8_t> Jagged() {
  // int[][] { {1, 2}, {3} }: the outer array refers to two inner arrays that follow it.
  Nrbf n;
  n.Header().U8(7).I32(1).U8(1).I32(1).I32(2).U8(7).U8(8);  // BinaryArray, Jagged, rank 1, PrimitiveArray of Int32
  // The references name ids 2 and 3, which are defined only by the next two records, so the reader
  // meets them before their targets.
  n.U8(9).I32(2).U8(9).I32(3);                               // two MemberReferences
  n.U8(15).I32(2).I32(2).U8(8).I32(1).I32(2);
  n.U8(15).I32(3).I32(1).U8(8).I32(3);
  return n.End().bytes;
}
std::vector<std::uint8_t> String() {
  Nrbf n;
  // The text looks like a JSON table, but it must be reported as a string and not parsed.
  n.Header().U8(6).I32(1).Str("[[0,1],[2,3]]");
  return n.End().bytes;
}
std::vector<std::uint8_t> Int64Table() {
  Nrbf n;
  // The shape is that of a valid table; only element type 9, Int64, sets it apart, and it makes
  // each value eight bytes wide.
  n.Header().PrimitiveArray(2, {2, 2}, 9);
  for (int i = 0; i < 4; ++i) n.I64(i);
  return n.End().bytes;
}
std::vector<std::uint8_t> Rank3Table() {
  Nrbf n;
  n.Header().PrimitiveArray(2, {2, 1, 2}, 8);
  for (int i = 0; i < 4; ++i) n.I32(i);
  return n.End().bytes;
}
std::vector<std::uint8_t> ClassInstance() {
  // A library, then an object of class "Evil.Payload" with one Int32 member and one string.
  Nrbf n;
  n.Header().U8(12).I32(2).Str("Evil, Version=1.0.0.0");
  n.U8(5).I32(1).Str("Evil.Payload").I32(2).Str("count").Str("command");
  // The type bytes of both members come first, then the extra information. Only the primitive has
  // any, the 8 for Int32.
  n.U8(0).U8(1).U8(8);  // member types: Primitive Int32, String
  n.I32(2);             // library id
  // Values follow in member order: 42 for the first, then an inline string record with its own
  // object id 3.
  n.I32(42).U8(6).I32(3).Str("rm -rf /");
  return n.End().bytes;
}
std::vector<std::uint8_t> Truncated() {
  std::vector<std::uint8_t> b = DatTable({{0, 1, 7}, {0, 2, 7}});
  // Two columns of three Int32 values take 24 bytes, and the end record takes one. Cutting seven
  // removes the end record and six element bytes, leaving the 18 that the error test expects.
  b.resize(b.size() - 7);
  return b;
}

TEST(DatReader, ReadsATableOneColumnAfterAnother) {
  // Each inner list is one column, and at() takes the column before the row: at(0, 3) is the last
  // value of the first list.
  const NrbfContent c = Read(DatTable({{0, 1, 1, 7}, {0, 0, 2, 6}}));
  ASSERT_TRUE(c.table.has_value());
  EXPECT_EQ(c.table->columns(), 2);
  EXPECT_EQ(c.table->rows(), 4);
  EXPECT_EQ(c.table->at(0, 3), 7);
  EXPECT_EQ(c.table->at(1, 2), 2);
  EXPECT_EQ(c.what, "a two-dimensional Int32 array");
}

TEST(DatReader, TellsOtherObjectsApartFromATable) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* what;
  };
  const Case cases[] = {
      {SingleDimension(), "a single-dimension Int32 array"},
      {Jagged(), "a jagged array"},
      {String(), "a string"},
      {Int64Table(), "a two-dimensional Int64 array"},
      {Rank3Table(), "a rank-3 Int32 array"},
      {ClassInstance(), "an object of class Evil.Payload"},
  };
  for (const Case& c : cases) {
    const NrbfContent content = Read(c.bytes);
    EXPECT_FALSE(content.table.has_value()) << c.what;
    EXPECT_EQ(content.what, c.what);
  }
}

// Zero columns still count as a table for the reader. It is the folder conversion that rejects
// such a file as empty.
TEST(DatReader, AnEmptyTableIsStillATable) {
  const NrbfContent c = Read(DatTable({}));
  ASSERT_TRUE(c.table.has_value());
  EXPECT_EQ(c.table->columns(), 0);
}

TEST(DatReader, RefusesWhatCannotBeDecodedSayingWhereAndWhy) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* part;
  };
  std::vector<std::uint8_t> trailing = DatTable({{1}});
  trailing.push_back(0);
  std::vector<std::uint8_t> cutHeader = DatTable({{1}});
  // The header is 17 bytes long, a type byte and four integers, so nine bytes end it after the
  // second integer.
  cutHeader.resize(9);
  // Several streams declare a size without supplying the data, so the size check has to come
  // before the elements are read: 1001 x 1000 gives 1001000 cells, and 2000000000 values of four
  // bytes exceed a 32-bit byte count. In the string case each length byte carries seven bits, so
  // the five bytes encode 34359738367, beyond a 32-bit length.
  const Case cases[] = {
      {{}, "the file is empty"},
      {{'[', '[', '0', ']', ']'}, "not a binary serialization stream"},
      {cutHeader, "the stream ends inside the serialization header"},
      {Truncated(), "the stream ends inside the table's elements (24 bytes needed, 18 left)"},
      {trailing, "1 bytes follow the end record"},
      {Nrbf().Header(1, 2).PrimitiveArray(2, {1, 1}, 8).I32(0).End().bytes, "unsupported format version 2.0"},
      {Nrbf().Header(5).PrimitiveArray(2, {1, 1}, 8).I32(0).End().bytes, "is not the root"},
      {Nrbf().Header().PrimitiveArray(2, {1001, 1000}, 8).End().bytes, "1001000 cells, more than the 1000000 allowed"},
      {Nrbf().Header().PrimitiveArray(2, {-1, 3}, 8).End().bytes, "an array's length is negative"},
      {Nrbf().Header().PrimitiveArray(2, {1, 1}, 8).I32(0).bytes, "the stream ends inside the end record"},
      {Nrbf().Header().U8(42).End().bytes, "unexpected record of type 42"},
      {Nrbf().Header().End().bytes, "the stream holds no object"},
      {Nrbf().Header().U8(15).I32(1).I32(2000000000).U8(8).End().bytes, "2000000000 values of 4 bytes"},
      {Nrbf().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).End().bytes, "out of range"},
      {Nrbf().Header().PrimitiveArray(2, {1, 1}, 4).End().bytes, "unknown primitive type 4"},
  };
  for (const Case& c : cases) EXPECT_NE(ErrorOf(c.bytes).find(c.part), std::string::npos) << c.part << " -> " << ErrorOf(c.bytes);
}

TEST(DatReader, StopsAtADepthLimitInsteadOfRecursingWithoutEnd) {
  // Object arrays each holding the next one inline, far deeper than any table.
  Nrbf n;
  n.Header();
  // Each record is an object array of length 1 whose element is the next record. The innermost has
  // no element, so the depth limit must be reported before the reader gets there.
  for (int i = 0; i < 10000; ++i) n.U8(16).I32(i + 1).I32(1);
  EXPECT_NE(ErrorOf(n.End().bytes).find("nested too deeply"), std::string::npos);
}

// --- ConvertDatToJson over a folder ---

class ConvertDat : public ::testing::Test {
 protected:
  // Declared before the asset, whose initialiser uses its path.
  ScratchDir dir;
  LevelScriptable asset = TestAsset(dir.path(), 6, {1});
  eng::LogCapture log;

  void SetUp() override { asset.sourceFolder = dir.path().string(); }
};

TEST_F(ConvertDat, ConvertsTheValidTableAndReportsEveryOtherShapeThenGoesOn) {
  WriteBytes(dir / "a_valid.dat", DatTable({{0, 1, 1, 7}, {0, 0, 2, 6}}));
  WriteBytes(dir / "b_empty.dat", DatTable({}));
  WriteBytes(dir / "c_single.dat", SingleDimension());
  WriteBytes(dir / "d_jagged.dat", Jagged());
  WriteBytes(dir / "e_string.dat", String());
  WriteBytes(dir / "f_int64.dat", Int64Table());
  WriteBytes(dir / "g_rank3.dat", Rank3Table());
  WriteBytes(dir / "h_truncated.dat", Truncated());
  // Two columns without rows: the stream holds a table shape but no cells, so it is reported like
  // the empty one.
  WriteBytes(dir / "i_zero_rows.dat", DatTable({{}, {}}));
  // Its name puts the bad files between the two valid ones, so its JSON shows that the conversion
  // went on past them.
  WriteBytes(dir / "z_valid.dat", DatTable({{5}}));
  WriteText(dir / "notes.txt", "not a table");

  asset.ConvertDatToJson();

  EXPECT_EQ(ReadText(dir / "a_valid.json"), "[[0,1,1,7],[0,0,2,6]]");
  EXPECT_EQ(ReadText(dir / "z_valid.json"), "[[5]]");
  EXPECT_EQ(log.Find(eng::LogLevel::Info, " başarıyla oluşturuldu."),
            (std::vector<std::string>{(dir / "a_valid.json").string() + " başarıyla oluşturuldu.",
                                      (dir / "z_valid.json").string() + " başarıyla oluşturuldu."}));
  // These seven raise no decoding error but yield no usable table, so they share one message. The
  // truncated file fails while decoding and is logged with the "Hata: " prefix instead.
  for (const char* bad : {"b_empty", "c_single", "d_jagged", "e_string", "f_int64", "g_rank3", "i_zero_rows"}) {
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, (dir / (std::string(bad) + ".dat")).string() + " dosyası deserialize edilemedi veya veri boş."))
        << bad;
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string(bad) + ".json"))) << bad;
  }
  const auto decodeErrors = log.Find(eng::LogLevel::Error, "Hata: ");
  ASSERT_EQ(decodeErrors.size(), 1u);
  // rfind with position 0 tests for a prefix; the byte offset after it is left open.
  EXPECT_EQ(decodeErrors[0].rfind("Hata: " + (dir / "h_truncated.dat").string() + ": byte ", 0), 0u) << decodeErrors[0];
  // Two successes, seven unusable files and one decoding error make ten.
  EXPECT_EQ(log.Lines().size(), 10u);  // one line per .dat file, none for notes.txt
}

TEST_F(ConvertDat, AFolderWithoutDatFilesAndAMissingFolderSaySo) {
  WriteText(dir / "Seviye_1.json", "[[0]]");
  asset.ConvertDatToJson();
  EXPECT_EQ(log.Find(eng::LogLevel::Info), std::vector<std::string>{"Hiç .dat dosyası bulunamadı."});

  // Clearing the log makes the final count of one cover the second run alone.
  log.Clear();
  asset.sourceFolder = (dir / "missing").string();
  asset.ConvertDatToJson();
  EXPECT_EQ(log.Find(eng::LogLevel::Error), std::vector<std::string>{"Kaynak klasör bulunamadı!"});
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(ConvertDat, OnlyRegularDatFilesAreListed) {
  std::filesystem::create_directory(dir / "folder.dat");
  std::filesystem::create_directory(dir / "sub");
  WriteBytes(dir / "sub" / "inner.dat", DatTable({{3}}));  // subfolders are not searched
  WriteBytes(dir / "ok.dat", DatTable({{1, 2}}));
  WriteBytes(dir / "ok.dat.bak", DatTable({{1, 2}}));
  // The link has the right extension but its target does not exist, so it is not a regular file.
  std::filesystem::create_symlink(dir / "gone", dir / "dangling.dat");
  asset.ConvertDatToJson();
  EXPECT_EQ(ReadText(dir / "ok.json"), "[[1,2]]");
  EXPECT_FALSE(std::filesystem::exists(dir / "sub" / "inner.json"));
  // The single line belongs to ok.dat; skipped entries are passed over without a message.
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
