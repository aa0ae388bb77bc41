#pragma once

#include "base/CustomizationData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// Every item of a data set, one line each: label and entry text in aligned columns, "(default)"
// after the items that hold the base model's default.
QString ItemTable(const CustomizationData& data, int baseModel);

// The differing items under a header naming the columns (Item, File, Printer), one line each: label, the
// file's entry text, the printer's, aligned. Nothing when no item differs.
QString DifferenceTable(const QList<int>& codes, const CustomizationData& file, const CustomizationData& printer);

// The same as a JSON array of objects with code, item, key, file, printer, fileValue, printerValue.
QJsonArray DifferenceJson(const QList<int>& codes, const CustomizationData& file, const CustomizationData& printer);

// Every item by its file key: the values ("CodePage": 3) and the entry texts ("CodePage": "CP860").
QJsonObject ItemValuesJson(const CustomizationData& data);
QJsonObject ItemEntriesJson(const CustomizationData& data);
