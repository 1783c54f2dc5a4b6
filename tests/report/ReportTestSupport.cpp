/*
 * Picks the text boxes out of prepared pages for the tests, passing over other kinds of primitive.
 * A box gives one string with its lines joined by newlines, so a two-line box adds one entry, not
 * two.
 */
#include "tests/report/ReportTestSupport.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

QStringList PageTexts(const TPreparedPage& page)
{
    QStringList texts;
    for (const TPrimitive& primitive : page.Primitives)
        if (const auto* box = std::get_if<TTextBox>(&primitive))
            texts.append(box->Lines.join(u'\n'));
    return texts;
}

QStringList AllTexts(const std::vector<TPreparedPage>& pages)
{
    QStringList texts;
    for (const TPreparedPage& page : pages)
        texts.append(PageTexts(page));
    return texts;
}

const TTextBox* FindTextBox(const TPreparedPage& page, const QString& firstLine)
{
    for (const TPrimitive& primitive : page.Primitives)
        if (const auto* box = std::get_if<TTextBox>(&primitive))
            if (!box->Lines.isEmpty() && box->Lines.front() == firstLine)
                return box;
    // ADD_FAILURE does not stop the test, so the caller still gets null and must check it.
    ADD_FAILURE() << "no text box starting with " << firstLine.toStdString();
    return nullptr;
}

