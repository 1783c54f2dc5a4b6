#pragma once

// A memo bound to a field, written when it is left and before a post.

#include "platform/vcl/FieldDataLink.h"
#include "platform/vcl/Memo.h"

class TDBMemo : public TMemo {
public:
    explicit TDBMemo(TComponent* owner = nullptr);
    ~TDBMemo() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    const QString& DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& name) { link_.SetFieldName(name); }
    TField* Field() const { return link_.Field(); }
    bool Modified() const { return link_.Modified(); }

    // Writes the pending text into the field as leaving the control does;
    // false when the field refused it (the error has been shown).
    bool CommitText();

protected:
    void Change() override;
    bool WidgetEvent(QObject* watched, QEvent* event) override;

private:
    void ShowField();

    TFieldDataLink link_;
    bool loading_ = false;
};
