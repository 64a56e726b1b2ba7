#include "Main/SequenceEditor/CGetInfoDoc.h"

#include "Main/ContigModel/CPersistentAlignment.h"

void CGetInfoDoc::IGetInfoDoc()
{
    MakeTextWindow(Rect{}, "Info: " + GetItem().GetName(), false);
    ReloadItem();
}

void CGetInfoDoc::ReloadItem()
{
    if (!text_ || !IsItemAttached())
        return;
    CPersistentAlignment& item = GetItem();
    std::vector<std::string> lines{"Name: " + item.GetName(), "Kind: " + item.DescribeKind(),
                                   "Length: " + std::to_string(item.GetData()->GetLength(false))};
    if (item.CountChildren() > 0)
        lines.push_back("Members: " + std::to_string(item.CountChildren()));
    if (const std::string origin = item.DescribeOrigin(); !origin.empty())
        lines.push_back("Origin: " + origin);
    if (const std::string source = item.GetSourceText(); !source.empty())
        lines.push_back("Source: " + source);
    ShowLines(lines);
}
