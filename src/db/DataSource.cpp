// The link between a dataset and its controls.
#include "DataSource.h"

#include "pFIBDataSet.h"

TDataSource::TDataSource(QObject* owner) : QObject(owner) {}

void TDataSource::SetDataSet(TpFIBDataSet* value)
{
    if (fDataSet == value)
        return;
    fDataSet = value;
    emit DataSetChanged();
}
