// TDataSource: links a dataset to the data-aware controls that show it.
#pragma once

#include <QObject>
#include <QPointer>

#include "db/pFIBDataSet.h"

class TDataSource : public QObject
{
    Q_OBJECT

public:
    explicit TDataSource(QObject* owner = nullptr);

    TpFIBDataSet* DataSet() const { return fDataSet; }
    void SetDataSet(TpFIBDataSet* value);

signals:
    void DataSetChanged();

private:
    QPointer<TpFIBDataSet> fDataSet;
};
