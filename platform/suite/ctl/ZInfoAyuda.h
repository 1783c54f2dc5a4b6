#pragma once

// The information keys of a form: a press on one of its labels asks the host
// to open the program behind the label (a path given by the server) with the
// current record's key values. Without a host that opens it, a message says
// which program is not available.

#include "platform/rtl/Component.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

class TDataSet;
class TLabel;

class TZInfoAyuda : public TComponent {
public:
    // Opens the program at `path` with the key fields and their values; false
    // when the host cannot open it.
    using TLauncher = std::function<bool(const QString& path, const QStringList& keyNames,
                                         const QVariantList& keyValues)>;

    explicit TZInfoAyuda(TComponent* owner = nullptr);
    ~TZInfoAyuda() override;

    // The process-wide launcher the host sets; empty until then.
    static void SetLauncher(TLauncher launcher);
    static const TLauncher& Launcher();

    // The record whose key values go to the program; dropped when it is freed.
    // Without one, a label's values come from the dataset of its focus
    // control when that is a data edit.
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);

    // Label i opens path i (as text); labels beyond the paths get no handler
    // and lose the one an earlier call gave them.
    void AsignarEventosMouseDown(const QList<TLabel*>& labels, const QVariantList& paths);
    // "a;b" lists: the key names the program receives (lowerKeys) and the
    // fields of the record that hold their values (upperKeys), pairwise.
    void CrearLlavesInformacion(const QString& lowerKeys, const QString& upperKeys, TLabel* label);

    // What a label was given; an empty path and no keys when nothing.
    bool HasPath(const TLabel* label) const;
    QString PathOf(const TLabel* label) const;
    QStringList KeyNamesOf(const TLabel* label) const;
    QStringList KeyFieldsOf(const TLabel* label) const;
    // The current record's values of the label's key fields, in order.
    QVariantList KeyValuesOf(const TLabel* label) const;

    // What a press on `label` does: the launcher, else the message
    // "Programa no disponible: <path>".
    void OpenProgram(TLabel* label);

private:
    struct Entry {
        bool hasPath = false;
        QString path;
        QStringList keyNames;
        QStringList keyFields;
    };
    Entry& EntryOf(TLabel* label);
    void DropPath(TLabel* label);
    TDataSet* KeySource(const TLabel* label) const;
    // Forgets what labels that went were given.
    void DropGoneLabels();

    TReference<TDataSet> dataSet_{this};
    QHash<const TComponent*, Entry> entries_;
    TReferenceList<TComponent> labels_{this, [this] { DropGoneLabels(); }}; // the keys of entries_
};
