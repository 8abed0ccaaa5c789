/*
 * Checks how pictures are stored in report files, from the byte coding up to whole image records.
 * The lowest tests turn bytes into letters, runs and bzip2 streams and back. Above them, block()
 * writes a picture as a list of lines and read_block() reads such a list, so a test can damage or
 * replace a line in between. The version passed to the reader selects the form: plain integers, a
 * run-length line, or a block with a marker. The last tests do the same with full records, where a
 * failure also shows a message.
 */
#include "object_records_testing.h"

#include "model/report_file/report_file_picture.h"

namespace morv::test {
namespace {

QImage small_picture() {
    QImage image(9, 5, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    image.setPixel(3, 2, qRgb(255, 0, 0));
    return image;
}

TEST(PictureCoding, RunsAndLetters) {
    // Each byte becomes two letters, high half first, with A for 0 up to P for 15. So 0x5A gives F
    // for 5 and K for 10.
    EXPECT_EQ(bytes_to_letters(QByteArray("\x00\xff\x5a", 3)), "AAPPFK");
    EXPECT_EQ(letters_to_bytes("AAPPFK"), QByteArray("\x00\xff\x5a", 3));
    // Two zero bytes and one 0xFF: a run of two, then a run of one.
    const QByteArray three("\x00\x00\xff", 3);
    // A run is one count byte, 26 plus the length, and the two letters of the repeated byte. 0x1C
    // is 28, a run of two; 0x1B is 27, a run of one.
    EXPECT_EQ(run_length_encode(three), QByteArray("\x1c"
                                                   "AA"
                                                   "\x1b"
                                                   "PP"));
    EXPECT_EQ(run_length_decode(run_length_encode(three), 3), three);
    // Runs stop at 229 bytes and at the end of each 4096-byte chunk.
    const QByteArray same(5000, 'x');
    const QByteArray coded = run_length_encode(same);
    // 229 is the longest run whose count still fits in a byte: 26 + 229 = 255.
    EXPECT_EQ(static_cast<unsigned char>(coded[0]), 26 + 229);
    // The first 4096 bytes take 17 full runs and a rest of 203, the other 904 take 3 full runs and
    // a rest of 217. That makes 22 runs of 3 bytes, 66 in all.
    EXPECT_EQ(coded.size(), 3 * (4096 / 229 + 1 + (5000 - 4096) / 229 + 1));
    EXPECT_EQ(run_length_decode(coded, 5000), same);
    // In order: a count with just one letter after it, a letter beyond P, a missing second letter,
    // and a count byte too low to stand for a run.
    for (const char* bad : {"AB",
                            "\x1b"
                            "AQ",
                            "\x1b"
                            "A",
                            "\x01"
                            "AA"})
        EXPECT_THROW(run_length_decode(QByteArray(bad), 1), Error) << bad;
    // The decoder must not produce more than the expected size, whether one run passes it, as
    // here, or a second run does, as below.
    EXPECT_THROW(run_length_decode(QByteArray("\x1c"
                                              "AA"),
                                   1),
                 Error);
    EXPECT_THROW(run_length_decode(QByteArray("\x1b"
                                              "AA"
                                              "\x1b"
                                              "AA"),
                                   1),
                 Error);
}

TEST(PictureCoding, Bzip2BombIsRefused) {
    const QByteArray zeros(8 * 1024 * 1024, '\0');
    const QByteArray stream = bzip2_compress(zeros);
    // 8 MB shrink to under 1000 bytes, so the length of the stream says nothing about the output.
    // The limit passed to bzip2_decompress has to stop it.
    EXPECT_LT(stream.size(), 1000);
    EXPECT_EQ(bzip2_decompress(stream, zeros.size()), zeros);
    EXPECT_THROW(bzip2_decompress(stream, 1024 * 1024), Error);
    // A stream cut in half and one with a valid start but garbage after it must both throw, not
    // return a partial result.
    EXPECT_THROW(bzip2_decompress(stream.left(stream.size() / 2), zeros.size()), Error);
    EXPECT_THROW(bzip2_decompress("BZh9garbage", zeros.size()), Error);
}

class PictureBlockTest : public ObjectRecordsTest {
protected:
    // The name "logo" matters to the caller: it comes back in capitals in the error text.
    QImage read_block(const QStringList& lines, int version) {
        QByteArray bytes = bytes_of(lines);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        report_line_reader in(buffer);
        return read_picture_block(in, version, "logo");
    }
    QStringList block(const QImage& picture, bool compressed) {
        report_line_writer out;
        write_picture_block(out, picture, compressed, "logo");
        return lines_of(out.data());
    }
};

TEST_F(PictureBlockTest, NewFormsReadBack) {
    const QImage picture = small_picture();
    for (bool compressed : {true, false}) {
        const QStringList lines = block(picture, compressed);
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[1], compressed ? "Z0" : "UN");
        EXPECT_EQ(lines[2], "");
        const QByteArray bitmap = bitmap_file_bytes(picture);
        // The count line holds the size of the stored data, which is the bzip2 stream for Z0 and
        // the bitmap itself for UN.
        EXPECT_EQ(lines[0].toInt(), compressed ? bzip2_compress(bitmap).size() : bitmap.size());
        const QImage back = read_block(lines, 571);
        // QImage equality also compares the pixel format, so the picture read back is converted
        // before the comparison.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture) << compressed;
    }
    // No picture at all.
    EXPECT_EQ(block(QImage(), true), QStringList({"0", "Z0", "", ""}));
    EXPECT_TRUE(read_block({"0", "Z0", "", ""}, 571).isNull());
}

TEST_F(PictureBlockTest, OldForms) {
    const QImage picture = small_picture();
    const QByteArray bitmap = bitmap_file_bytes(picture);
    // Versions 260 to 542: a count and a run-length line, no marker.
    const QImage coded =
        read_block({QString::number(bitmap.size()), from_cp1252(run_length_encode(bitmap))}, 542);
    // Count bytes go up to 255, so the coded bytes pass through cp1252 to become a text line.
    EXPECT_EQ(coded.convertToFormat(QImage::Format_RGB32), picture);
    // Up to 259: one integer per byte.
    QStringList integers{QString::number(bitmap.size())};
    QString line;
    for (int i = 0; i < bitmap.size(); ++i) {
        // The cast matters: a signed char would print bytes above 127 as negative numbers.
        line += QString::number(static_cast<unsigned char>(bitmap[i])) + QLatin1Char(' ');
        // Starts a new line after 16 integers; the shorter rest is added after the loop.
        if (i % 16 == 15) {
            integers << line;
            line.clear();
        }
    }
    if (!line.isEmpty())
        integers << line;
    EXPECT_EQ(read_block(integers, 259).convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(PictureBlockTest, DamageFailsWithTheImageMessages) {
    QStringList lines = block(small_picture(), true);
    // Z lies outside the letters A to P, so the data line can no longer be turned back into bytes.
    lines[3][10] = QLatin1Char('Z');
    try {
        read_block(lines, 571);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "errore durante la decompressione dell'immagine LOGO");
    }
    lines = block(small_picture(), true);
    // The data are intact here; the count alone is one too high, and that must be enough to refuse
    // the block.
    lines[0] = QString::number(lines[0].toInt() + 1);
    EXPECT_THROW(read_block(lines, 571), Error);
    // A bomb: 70 MB of zeros in a few hundred bytes, beyond the largest picture.
    const QByteArray stream = bzip2_compress(QByteArray(70 * 1024 * 1024, '\0'));
    lines = {QString::number(stream.size()), "Z0", "", from_cp1252(bytes_to_letters(stream))};
    EXPECT_THROW(read_block(lines, 571), Error);
    // A negative count, a count beyond 32 bits, an unknown marker whose six letters do match the
    // count of 3, and a valid run of three zero bytes that is no bitmap.
    for (const QStringList& bad :
         {QStringList{"-1", "UN", "", ""}, QStringList{"999999999999", "UN", "", ""},
          QStringList{"3", "XX", "", "AAAAAA"},
          QStringList{"3", "UN", "",
                      "\x1d"
                      "AA"}})
        EXPECT_THROW(read_block(bad, 571), Error) << bad.join('|');
}

TEST_F(PictureBlockTest, ImageRecordFailureShowsItsMessage) {
    bmp_obj& image = make(kind::bitmap).bitmap();
    image.picture = small_picture();
    QStringList lines = record_lines(image);
    lines[5] = "QQ";
    EXPECT_THROW(read_record(lines), Error);
    // The record reader both shows a message and throws. Exactly one message may appear.
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_TRUE(
        script().shown()[0].text.startsWith("Errore durante la lettura del file (bmp)\r\n\r\n"))
        << script().shown()[0].text;
}

TEST_F(PictureBlockTest, ImageRecordOfOldVersions) {
    bmp_obj& image = make(kind::bitmap).bitmap();
    image.caption = "foto";
    image.picture = small_picture();
    image.set_bounds(10, 10, 30, 20);
    image.dynamic_image = "x.bmp";
    image.dynamic_image_must_exist = true;
    g->compressed_bmp = false;
    QStringList lines = record_lines(image);
    // A short letter line: the missing letters are false.
    lines[10] = "F";
    auto r = read_record(lines);
    EXPECT_FALSE(r->bitmap().dynamic_image_must_exist);
    // The two heights have different sources: 20 comes from the bounds of the object, 5 from the
    // picture itself.
    EXPECT_EQ(r->bitmap().design_height, 20);
    EXPECT_EQ(r->bitmap().loaded_height, 5);
    // Version 266: no rule, dynamic image or letters; version 542: no marker lines.
    QStringList old = lines.mid(0, 3);
    old << lines[5] << lines[6] << lines[7];
    r = read_record(old, 266);
    EXPECT_EQ(r->caption, "foto");
    EXPECT_TRUE(r->bitmap().dynamic_image.isEmpty());
    EXPECT_EQ(r->bitmap().picture.convertToFormat(QImage::Format_RGB32), small_picture());
}

} // namespace
} // namespace morv::test
