// The link between a dataset and its controls.
#include "db/DataSource.h"

#include "db/pFIBDataSet.h"

TDataSource::TDataSource(QObject* owner) : QObject(owner) {}

void TDataSource::SetDataSet(TpFIBDataSet* value)
{
    if (fDataSet == value)
        return;
    fDataSet = value;
    emit DataSetChanged();
}
