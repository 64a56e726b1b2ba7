// The codon display adapters (see the header) and the line builder they share.
#include "Main/Translation/CodonDisplay.h"

namespace {

// Builds the text lines from codons given in order of position. Append pads up to a codon's column
// and writes it, Flush cuts off full lines, and Finish pads the tail and writes what is left. The
// deque must start empty, because its size is used to work out where the next line begins.
class CodonLineBuilder {
public:
    CodonLineBuilder(std::deque<std::string>& lines, unsigned positionsPerLine, unsigned groupSize, int nameStyle,
                     int offset, std::int64_t lastPosition)
        : lines_(lines), positionsPerLine_(positionsPerLine), groupSize_(groupSize), nameStyle_(nameStyle),
          offset_(offset), lastPosition_(lastPosition)
    {
        // Without a line length there is one unbroken line, grouped or not (P + P / G - 1 would
        // wrap round for P = 0).
        lineWidth_ = positionsPerLine == 0 ? 0
                     : groupSize != 0     ? positionsPerLine + positionsPerLine / groupSize - 1
                                          : positionsPerLine;
    }

    void Append(std::int32_t position, const CAminoAcid& acid)
    {
        // Called even when no padding is due, because a group blank may still be owed. Codons at 0
        // and 3 in one-letter style get 3 - 0 - 1 = 2 blanks between them.
        Space(std::int64_t(position) - lastPosition_ - 1);
        if (nameStyle_ == 1 || nameStyle_ == 2) {
            current_ += acid.GetLetter();
            groupCount_ += 1;
            lastPosition_ = position;
        } else {
            current_ += acid.GetAbbreviation();
            groupCount_ += 3;
            // The abbreviation takes three columns even if the codon's bases lie further apart. A
            // codon on 0, 1 and 3 ends at column 2, and the next one at 4 gets one blank.
            lastPosition_ = std::int64_t(position) + 2;
        }
        Flush(false);
    }

    void Finish(std::int32_t lastPosition)
    {
        Space(std::int64_t(lastPosition) - lastPosition_ - 1);
        if (positionsPerLine_ == 1 && current_.size() >= 2 && current_[current_.size() - 2] == ' ')
            current_.pop_back();
        Flush(true);
    }

private:
    void Space(std::int64_t count)
    {
        if (count > 0) {
            current_.append(std::size_t(count), ' ');
            groupCount_ += std::uint64_t(count);
        }
        // The remainder carries over. With groups of 10, four abbreviations make a count of 12, so
        // the next codon gets one blank before it and the count goes on from 2.
        if (groupSize_ != 0 && groupCount_ >= groupSize_) {
            current_.append(std::size_t(groupCount_ / groupSize_), ' ');
            groupCount_ %= groupSize_;
        }
    }

    void Flush(bool final)
    {
        std::size_t length = current_.size();
        // Lets an abbreviation that begins in one of the last columns stay whole; a line ending in
        // a blank has nothing to keep together and gets no extra room.
        const std::size_t allowance = nameStyle_ == 3 && length > 0 && current_.back() != ' ' ? 2 : 0;
        if (length == 0)
            return;
        if (!final && (lineWidth_ == 0 || length < lineWidth_))
            return;
        std::size_t from = 0;
        while (lineWidth_ != 0 && length > lineWidth_ + allowance) {
            lines_.push_back(current_.substr(from, lineWidth_));
            // The group blank after a full line is dropped with it.
            const std::size_t skipped = lineWidth_ + (groupSize_ != 0 ? 1 : 0);
            from += skipped;
            length -= skipped;
        }
        // A rest shorter than a line stays here as the beginning of the next one.
        current_.erase(0, from);
        if (length >= lineWidth_ || final) {
            lines_.push_back(current_);
            current_.clear();
            groupCount_ = 0;
            // Set to the position just before the next line's first column. With 60 positions a
            // line and no offset it is 59 after the first line, so if an abbreviation from 59 ran
            // on to 61, the codon at 62 is still indented by two.
            lastPosition_ = std::int64_t(lines_.size()) * positionsPerLine_ - offset_ - 1;
        }
    }

    std::deque<std::string>& lines_;
    std::string current_;
    // Characters in a full line, group blanks included: 60 positions in groups of 10 give 60 + 6 -
    // 1 = 65.
    std::size_t lineWidth_ = 0;
    unsigned positionsPerLine_;
    unsigned groupSize_;
    int nameStyle_;
    int offset_;
    std::int64_t lastPosition_;
    std::uint64_t groupCount_ = 0;
};

} // namespace

CCodonDisplayAdapter::CCodonDisplayAdapter(const CCodonContainer& container, unsigned positionsPerLine,
                                           unsigned groupSize, int nameStyle, int offset)
{
    // Starting offset columns early makes the first padding include the shift.
    CodonLineBuilder builder(lines_, positionsPerLine, groupSize, nameStyle, offset,
                             std::int64_t(container.GetFirst()) - offset - 1);
    for (const CCodon& codon : container)
        builder.Append(codon.GetPosition(0), CAminoAcid(codon));
    builder.Finish(container.GetLast());
}

CCodonDisplayAdapter::CCodonDisplayAdapter(const std::vector<const CCodonContainer*>& segments, int nameStyle)
{
    if (segments.empty())
        return;
    // Positions missing between segments become blanks, while a segment that starts at or before
    // the last written column follows on without any.
    CodonLineBuilder builder(lines_, 0, 0, nameStyle, 0, std::int64_t(segments.front()->GetFirst()) - 1);
    for (const CCodonContainer* segment : segments)
        for (const CCodon& codon : *segment)
            builder.Append(codon.GetPosition(0), CAminoAcid(codon));
    builder.Finish(segments.back()->GetLast());
}

CCodonDisplayAdapterWithProteinAlignment::CCodonDisplayAdapterWithProteinAlignment(
    bool compare, const CCodonContainer& container, CCodonContainer::Codons::const_iterator referenceBegin,
    CCodonContainer::Codons::const_iterator referenceEnd, unsigned positionsPerLine, unsigned groupSize,
    int nameStyle, int offset)
{
    CodonLineBuilder builder(lines_, positionsPerLine, groupSize, nameStyle, offset, std::int64_t(-offset) - 1);
    // Pairs codons by their order, not by their positions, so both sides need to list their codons
    // on the same terms.
    auto reference = referenceBegin;
    for (const CCodon& codon : container) {
        if (reference != referenceEnd) {
            builder.Append(codon.GetPosition(0),
                           compare ? CAminoAcid(codon, *reference) : CAminoAcid(codon));
            ++reference;
        } else {
            builder.Append(codon.GetPosition(0), CAminoAcid(codon));
        }
    }
    builder.Finish(container.GetLast());
}
