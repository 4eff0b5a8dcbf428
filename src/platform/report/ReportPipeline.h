#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QAbstractItemModel;

// The declared type of a pipeline field: how a data text formats its value.
enum class FieldType { String, Integer, Extended, Boolean };

struct PipelineField
{
    QString Name;
    FieldType Type = FieldType::String;
    int Column = -1; // model pipelines: the source column (-1: the position)
};

// A source of records for data texts: a record count and a value per field.
class ReportPipeline
{
public:
    virtual ~ReportPipeline() = default;

    QString Name;
    std::vector<PipelineField> Fields;

    virtual int RecordCount() const = 0;
    // The value of `field` in record `record`; an unknown field gives an
    // invalid variant.
    virtual QVariant FieldValue(int record, const QString &field) const = 0;
    // The declared type of the field (String for an unknown one).
    virtual FieldType TypeOf(const QString &field) const;

    const PipelineField *FindField(const QString &name) const;
};

// Walks all rows of a table model, in the model's order, reading the role
// given (the unformatted value). Fields map to the model's columns; a field's
// type follows the value (int: Integer, double: Extended, bool: Boolean).
class ModelPipeline : public ReportPipeline
{
public:
    void SetModel(const QAbstractItemModel *model, int role);
    const QAbstractItemModel *Model() const { return m_model; }

    int RecordCount() const override;
    QVariant FieldValue(int record, const QString &field) const override;
    FieldType TypeOf(const QString &field) const override;

private:
    const QAbstractItemModel *m_model = nullptr;
    int m_role = 0;
};

// A pipeline whose values are supplied on request: for every field a data text
// prints, OnGetFieldValue is called with the field's name and an empty
// variant to fill. Field types are declared (in the layout).
class JITPipeline : public ReportPipeline
{
public:
    int RecordCountValue = 1;
    std::function<void(const QString &fieldName, QVariant &value)> OnGetFieldValue;

    int RecordCount() const override { return RecordCountValue; }
    QVariant FieldValue(int record, const QString &field) const override;
};
