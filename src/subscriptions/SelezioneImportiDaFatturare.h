#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The choice of the print card "Lista Importi Addebitati" of the charges
// window: which customers' charges the list takes.
enum class SceltaImportiDaFatturare {
    ListaCompleta,     // optListaCompleta: every charge not invoiced
    ClientiNonSospesi, // optImportiDaFatturare: customers whose billing is not suspended
    ClientiSospesi     // optImportiClientiSospesi: customers whose billing is suspended
};

// One charge of the list: a row of ImportiDaFatturare not invoiced
// (IDFatturaEmessa 0, whether a pro-forma holds it or not), with its
// customer. Nulls read as "" / 0 / an invalid date.
struct RigaImportoDaFatturare
{
    qint32 id = 0;
    qint32 idAbbonamento = 0;
    qint64 codRubrica = 0;
    QString ragioneSociale;
    Currency importo;
    QString rigaInFattura;
    int tipoServizio = 0;
    // The customer has a row in RubricaVarie: its billing is suspended,
    // from dataBlocco (invalid when the row gives no date).
    bool sospeso = false;
    QDate dataBlocco;
};

// Reads the charges of the list from a company database: customers by name,
// then code; a customer's charges by OrdineRighe, InizioPeriodo,
// FinePeriodo (then ID). A charge whose code names no customer is not
// listed. Only reads; throws the data layer's Errore when the query fails.
QList<RigaImportoDaFatturare>
LeggiImportiDaFatturare(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione,
                        SceltaImportiDaFatturare scelta);
