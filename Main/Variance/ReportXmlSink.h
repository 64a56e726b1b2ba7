// What the HTML variance reports need of the report XML writer: its markup builders, each
// returning the text to append, and its escaping of user text. The reports program against this
// interface; the application binds it to the report writer of the reports folder
// (ReportXmlWriterSink), and the tests to a writer of their own that an outside XML reader checks.
#pragma once

#include <cstdint>
#include <string>

class ReportXmlSink {
public:
    virtual ~ReportXmlSink() = default;
    virtual std::string DocumentStart(const std::string& title, std::int32_t noTableSplit) = 0;
    virtual std::string DocumentEnd() = 0;
    virtual std::string LineBreaks(std::int32_t count) = 0;
    virtual std::string TableStart(std::int32_t border, const std::string& width, bool precedeWithHr, const std::string& title) = 0;
    virtual std::string TableEnd() = 0;
    virtual std::string RowTag(bool closing) = 0;
    // Text is markup as given: callers escape user text first (EncodeText).
    virtual std::string Cell(const std::string& text, const std::string& style, bool centered, std::int32_t colspan,
                             std::int32_t forceWrapWidth, const std::string& width) = 0;
    virtual std::string NumberCell(std::int32_t value, const std::string& style, bool centered, std::int32_t colspan,
                                   std::int32_t forceWrapWidth, const std::string& width) = 0;
    virtual std::string EncodeText(const std::string& text) = 0;
};

// The cell styles of the HTML variance reports.
extern const char* const BoldStyle;
extern const char* const LabelStyle;
extern const char* const UnderlineStyle;
extern const char* const HeadingStyle;
extern const char* const IncompleteStyle;
