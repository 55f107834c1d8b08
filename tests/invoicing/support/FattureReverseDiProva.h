#pragma once

#include <QList>
#include <QString>

// Received invoices for the TD16 self-invoice tests: FatturaPA 1.2 documents
// (FPR12) written as the test describes them, lines and summaries given as
// their texts so that each test shows what the file holds. What is written
// is valid against the official schema unless a test leaves something out on
// purpose; check it with VERIFICA_SCHEMA before use.
namespace FattureReverseDiProva {

struct Linea
{
    QString descrizione = QStringLiteral("Posa in opera pavimenti");
    QString quantita; // "" leaves Quantita out
    QString prezzoUnitario = QStringLiteral("1000.00");
    QString prezzoTotale = QStringLiteral("1000.00");
    QString aliquota = QStringLiteral("0.00");
    QString natura = QStringLiteral("N6.3"); // "" leaves Natura out
};

struct Riepilogo
{
    QString aliquota = QStringLiteral("0.00");
    QString natura = QStringLiteral("N6.3"); // "" leaves Natura out
    QString imponibile = QStringLiteral("1000.00");
    QString imposta = QStringLiteral("0.00");
    QString riferimentoNormativo = QStringLiteral("art. 17 c. 6 lett. a DPR 633/72"); // "" leaves it out
};

struct Fattura
{
    QString tipoDocumento = QStringLiteral("TD01");
    QString numero = QStringLiteral("FR-17");
    QString data = QStringLiteral("2026-03-10");
    // The supplier (CedentePrestatore).
    QString idPaeseCedente = QStringLiteral("IT");
    QString idCodiceCedente = QStringLiteral("02345678901");
    QString codiceFiscaleCedente; // "" leaves it out
    QString denominazione = QStringLiteral("Edilizia Moderna S.r.l.");
    QString nome; // with cognome in place of denominazione when denominazione is ""
    QString cognome;
    QString indirizzo = QStringLiteral("Via dei Mille");
    QString numeroCivico = QStringLiteral("12");
    QString cap = QStringLiteral("47121");
    QString comune = QStringLiteral("Forlì");
    QString provincia = QStringLiteral("FC");
    QString telefono; // "" leaves it out (Contatti only when one of the three is there)
    QString fax;
    QString email;
    // The buyer (CessionarioCommittente): by VAT number, else by tax code alone.
    QString idCodiceCessionario = QStringLiteral("01234567897");
    QString codiceFiscaleCessionario = QStringLiteral("01234567897");
    QList<Linea> linee{Linea{}};
    QList<Riepilogo> riepiloghi{Riepilogo{}};
};

QString Testo(const Fattura &f);
// Writes the text as UTF-8; false when it cannot be written.
[[nodiscard]] bool Scrivi(const Fattura &f, const QString &percorso);

} // namespace FattureReverseDiProva
