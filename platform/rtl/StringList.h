#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// An ordered list of texts, unsorted, duplicates kept. OnChange fires after
// every change of the contents.
class TStringList {
public:
    TStringList() = default;
    explicit TStringList(const QStringList& items) : items_(items) {}
    TStringList(const TStringList& other) : items_(other.items_) {} // the handler is not copied
    TStringList& operator=(const TStringList& other);
    // Out of line: the virtual table then lives in this library alone, never
    // in a module that made a list and may be unloaded before the list goes.
    virtual ~TStringList();

    int Add(const QString& s);
    void Insert(int index, const QString& s);
    void Delete(int index);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    const QString& Strings(int index) const { return items_.at(index); }
    const QString& operator[](int index) const { return items_.at(index); }
    void Put(int index, const QString& s);
    // Letter case is not significant; -1 when missing.
    int IndexOf(const QString& s) const;

    void Assign(const TStringList& other);
    void AddStrings(const TStringList& other);

    // Every line followed by CR LF.
    QString Text() const;
    // Lines end at CR LF, LF or CR; a text ending in a line break gives no empty last line.
    void SetText(const QString& text);

    QString CommaText() const;
    void SetCommaText(const QString& text);

    QStringList ToQStringList() const { return items_; }

    std::function<void()> OnChange;

private:
    void Changed();

    QStringList items_;
};

using TStrings = TStringList;
