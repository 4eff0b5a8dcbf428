/*
 * Serves report records by field name, from a Qt item model or from a callback. Fields are looked
 * up by a linear scan of Fields. ModelPipeline reads the cell at the record's row and the field's
 * column, in the role given to SetModel. JITPipeline ignores the record and asks OnGetFieldValue
 * on every read.
 */
#include "platform/report/ReportPipeline.h"

#include <QAbstractItemModel>

// Returns the first field with that name, so a duplicate name later in Fields is never found. The
// pointer points into Fields and is valid only until that vector is changed.
const PipelineField *ReportPipeline::FindField(const QString &name) const
{
    for (const PipelineField &field : Fields) {
        if (field.Name == name)
            return &field;
    }
    return nullptr;
}

FieldType ReportPipeline::TypeOf(const QString &field) const
{
    const PipelineField *found = FindField(field);
    return found ? found->Type : FieldType::String;
}

void ModelPipeline::SetModel(const QAbstractItemModel *model, int role)
{
    m_model = model;
    m_role = role;
}

int ModelPipeline::RecordCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

QVariant ModelPipeline::FieldValue(int record, const QString &field) const
{
    const PipelineField *found = FindField(field);
    if (!m_model || !found)
        return QVariant();
    // A field without an explicit column uses its position in Fields: the third field reads column
    // 2.
    const int column = found->Column >= 0 ? found->Column : int(found - Fields.data());
    return m_model->data(m_model->index(record, column), m_role);
}

FieldType ModelPipeline::TypeOf(const QString &field) const
{
    if (!m_model || m_model->rowCount() == 0)
        return ReportPipeline::TypeOf(field);
    // The type is judged from row 0 alone. An unknown field or an empty cell gives an invalid
    // variant, which falls to String, as does any type not listed (dates, strings).
    switch (FieldValue(0, field).typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Extended;
    case QMetaType::Bool:
        return FieldType::Boolean;
    default:
        return FieldType::String;
    }
}

QVariant JITPipeline::FieldValue(int record, const QString &field) const
{
    Q_UNUSED(record);
    QVariant value;
    if (OnGetFieldValue)
        OnGetFieldValue(field, value);
    return value;
}
