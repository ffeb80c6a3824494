#pragma once

#include <cstddef>
#include <string>

// A text drawn by a pattern script, with the font it is drawn in.
class Utf8Text {
public:
    Utf8Text();
    explicit Utf8Text(const std::string& text);
    Utf8Text(const Utf8Text& other) = default;
    Utf8Text& operator=(const Utf8Text& other) = default;
    virtual ~Utf8Text() = default;

    virtual void setFontIndex(int index) { fontIndex = index; }
    virtual std::string getText() const { return text; }

    void setText(const std::string& newText) { text = newText; }
    const std::string& getFontName() const { return fontName; }
    void setFontName(const std::string& name) { fontName = name; }
    int getFontIndex() const { return fontIndex; }
    // Length of the text in bytes.
    std::size_t getUtf8TextSize() const { return text.size(); }

private:
    std::string text;
    std::string fontName;
    int fontIndex;
};
