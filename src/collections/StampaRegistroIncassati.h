#pragma once

#include "collections/SelezioneRegistroIncassati.h"

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

// The printed register of collected documents: landscape, ten columns, one
// line per document; grouped by customer, a "Totali cliente" line after a
// group of two or more rows and an empty line after every group but the
// last; the seven running totals in the page footer, and an export of the
// same ten columns.
namespace StampaRegistroIncassati {

// The window's caption.
QString Didascalia();
// The job's title and the start of the register's title.
QString Titolo();

struct IntestazioneRegistro
{
    QString dal; // the texts of txtDa and txtA
    QString al;
    QDate oggi;
    bool perCliente = false;
    QString codiceAzienda;
};

// Lays the documents out on one new print job owned by proprietario; false
// when the job did not start. Shows nothing itself.
bool Stampa(QWidget *proprietario, const IntestazioneRegistro &intestazione, const QList<DocumentoIncassato> &righe);

} // namespace StampaRegistroIncassati
