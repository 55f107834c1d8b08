#pragma once

#include "common/Currency.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;
class cMotoreStampa;
struct ImpostazioniBollettino;

namespace tqGestioneTabelle {
class Connessione;
}

// The postal payment slip of a document, printed on slips that carry the
// account number and holder already: every text twice, once in the left part
// and once in the right one.

// One text of the slip as the print job places it (millimetres).
struct TestoBollettino
{
    QString cTesto;
    double nY = 0; // 0: the line after the last one closed
    double nX = 0;
    int nAllineamento = 1;  // 1 the text starts at X, 2 it ends there
    bool lFineRiga = false; // closes the job's current line after the text
    double nDimensione = 9; // font size in points
    bool operator==(const TestoBollettino &) const = default;
};

// What the slip prints.
struct DatiBollettino
{
    Currency nImporto;
    QString cImportoInLettere;
    QString cCausale;
    QString cRiferimento;
    QString cNominativo;
    bool lIndirizzo = false; // the customer has an address: the three texts below print
    QString cIndirizzo;
    QString cCAP;
    QString cComune;
    double nRiga = 0;    // V: vertical offset of the whole slip
    double nColonna = 0; // H: horizontal offset
};

namespace BollettinoFatturaTesti {
// The texts of the slip in their printing order.
std::vector<TestoBollettino> Testi(const DatiBollettino &dati);
// The reference: "Rif. " + the payment code while the payment reason is the
// one proposed (blanks at either end do not count), a blank once changed.
QString Riferimento(const QString &cCausale, const QString &cCausaleProposta, const QString &cCodiceIncasso);
// Draws the texts on a job that has started (fonts: Arial, not bold).
void Disegna(cMotoreStampa &stampa, const std::vector<TestoBollettino> &testi);
} // namespace BollettinoFatturaTesti

// The slip of a stored document, on the company connection.
class BollettinoFattura
{
public:
    explicit BollettinoFattura(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The slip's data for document nID with the settings of the print card.
    DatiBollettino Dati(qint32 nID, const ImpostazioniBollettino &impostazioni, const QString &cCausaleProposta) const;
    // Prints the slip on the print job (preview, printer or file as the user
    // chooses); false when the job did not start.
    bool Stampa(qint32 nID, const ImpostazioniBollettino &impostazioni, const QString &cCausaleProposta,
                QWidget *proprietario);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
