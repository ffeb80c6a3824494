// Typesets one of the documents the program ships (the user guide, the release
// notes) from a plain text source into an A4 PDF with cairo.
// Usage: lumivane_guidepdf <source.txt> <output.pdf>
//
// The source is lines of text: "# " starts the title, "## " a section, "- " a
// list item; other lines run on into paragraphs, which blank lines end.

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPageWidth = 595.0;  // A4 in points
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 64.0;
// Used for every text on every page, footer included.
constexpr const char* kFace = "DejaVu Sans";

enum class Kind { Title, Section, Item, Paragraph };

struct Block {
    Kind kind;
    std::string text;
};

// Stripping carriage returns too lets sources with CRLF line ends parse like plain ones; a line of
// only blanks becomes empty and so ends a paragraph.
std::string trimmed(const std::string& line) {
    size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return std::string();
    size_t end = line.find_last_not_of(" \t\r");
    return line.substr(begin, end - begin + 1);
}

// Each test is a prefix match; a heading, item or blank line closes the current block, and other
// lines either join the open block or start a paragraph.
std::vector<Block> parse(std::istream& in) {
    std::vector<Block> blocks;
    bool open = false;  // the last block is a paragraph or item still taking lines
    for (std::string raw; std::getline(in, raw);) {
        std::string line = trimmed(raw);
        if (line.empty()) {
            open = false;
        } else if (line.rfind("## ", 0) == 0) {
            blocks.push_back({Kind::Section, line.substr(3)}), open = false;
        } else if (line.rfind("# ", 0) == 0) {
            blocks.push_back({Kind::Title, line.substr(2)}), open = false;
        } else if (line.rfind("- ", 0) == 0) {
            // Items stay open so following plain lines continue the item rather than starting a
            // paragraph.
            blocks.push_back({Kind::Item, line.substr(2)}), open = true;
        } else if (open) {
            blocks.back().text += " " + line;
        } else {
            blocks.push_back({Kind::Paragraph, line}), open = true;
        }
    }
    return blocks;
}

// Keeps a cursor y at the top of the next line's box and the current font, breaking to a new page
// whenever a line would pass the bottom margin; finish must be called once after the last block so
// the final page gets its footer.
class Typesetter {
public:
    Typesetter(cairo_t* cr) : cr(cr) {}

    void block(const Block& b) {
        switch (b.kind) {
        case Kind::Title:
            setFont(22, true);
            lines(b.text, kMargin, 30, 8);
            rule();
            break;
        case Kind::Section:
            // A section never starts at the foot of a page.
            if (y > kPageHeight - kMargin - 80) newPage();
            // Space above a section heading, added after the page check so a new page still starts
            // the heading below the top margin.
            y += 10;
            setFont(14, true);
            lines(b.text, kMargin, 20, 4);
            break;
        case Kind::Item:
            setFont(10.5, false);
            // Same test as emit uses for a 15-point line, so the bullet and the item's first line
            // always share a page.
            if (y + 15 > kPageHeight - kMargin) newPage();
            textColour();
            cairo_move_to(cr, kMargin + 6, y + 11);
            cairo_show_text(cr, "\xE2\x80\xA2");
            lines(b.text, kMargin + 18, 15, 3);
            break;
        case Kind::Paragraph:
            setFont(10.5, false);
            lines(b.text, kMargin, 15, 7);
            break;
        }
    }

    void finish() { footer(); }

private:
    void setFont(double size, bool bold) {
        cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
        fontSize = size;
        bold_ = bold;
    }

    void textColour() { cairo_set_source_rgb(cr, 0.1, 0.1, 0.12); }

    double width(const std::string& text) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        return extents.x_advance;
    }

    // Word-wrapped lines from x to the right margin, then space after.
    void lines(const std::string& text, double x, double leading, double after) {
        std::istringstream words(text);
        std::string line, word;
        // Text width available from the indent to the right margin.
        double room = kPageWidth - kMargin - x;
        while (words >> word) {
            std::string longer = line.empty() ? word : line + " " + word;
            // Greedy wrap: a word that alone is wider than the room is still put on a line of its
            // own rather than dropped.
            if (!line.empty() && width(longer) > room) {
                emit(line, x, leading);
                line = word;
            } else {
                line = longer;
            }
        }
        if (!line.empty()) emit(line, x, leading);
        // Applied even when the text had no words, so an empty block still adds its spacing.
        y += after;
    }

    void emit(const std::string& line, double x, double leading) {
        if (y + leading > kPageHeight - kMargin) newPage();
        textColour();
        // The baseline sits 4 points above the bottom of the line's box.
        cairo_move_to(cr, x, y + leading - 4);
        cairo_show_text(cr, line.c_str());
        y += leading;
    }

    void rule() {
        cairo_set_source_rgb(cr, 0.85, 0.45, 0.1);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, kMargin, y);
        cairo_line_to(cr, kPageWidth - kMargin, y);
        cairo_stroke(cr);
        // Fixed gap between the title's rule and the next block.
        y += 14;
    }

    void footer() {
        // footer can run from newPage in the middle of a block, so the current font is saved and
        // restored; the colour need not be, since textColour is set before each text is drawn.
        double size = fontSize;
        bool bold = bold_;
        setFont(8.5, false);
        cairo_set_source_rgb(cr, 0.45, 0.45, 0.5);
        std::string text = "Lumivane " LUMIVANE_VERSION "  \xE2\x80\x94  " + std::to_string(page);
        // Right-aligned at the margin and placed halfway into the bottom margin.
        cairo_move_to(cr, kPageWidth - kMargin - width(text), kPageHeight - kMargin / 2);
        cairo_show_text(cr, text.c_str());
        setFont(size, bold);
    }

    void newPage() {
        // The footer goes on before the page is shown, since it belongs to the page being closed
        // and carries that page's number.
        footer();
        cairo_show_page(cr);
        ++page;
        y = kMargin;
    }

    cairo_t* cr;
    double y = kMargin;
    int page = 1;
    double fontSize = 10.5;
    bool bold_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source.txt> <output.pdf>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Block> blocks = parse(in);
    if (blocks.empty()) {
        std::fprintf(stderr, "%s holds no text\n", argv[1]);
        return 1;
    }
    // Checking runs only on the final status, since cairo surfaces record errors there rather than
    // failing each call.
    cairo_surface_t* surface = cairo_pdf_surface_create(argv[2], kPageWidth, kPageHeight);
    // A fixed date keeps the file the same from build to build.
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2026-01-01T00:00:00Z");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Lumivane");
    // A title goes into the metadata only when the source opens with one.
    if (blocks.front().kind == Kind::Title)
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, blocks.front().text.c_str());
    cairo_t* cr = cairo_create(surface);
    Typesetter typesetter(cr);
    for (const Block& b : blocks) typesetter.block(b);
    typesetter.finish();
    // The context is destroyed before the surface is finished, and the status is read after
    // finishing because errors writing the last page appear only then.
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) {
        std::fprintf(stderr, "could not write %s\n", argv[2]);
        // A failed write leaves no partial PDF behind.
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
