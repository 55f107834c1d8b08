#pragma once

#include "exchange/RecordContabili.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// The settings of the export to the accounting program (the one row of
// Configurazione), the summary of what waits, the checks before a transfer
// and the rows a transfer reads, on the company's connection. Values are
// always bound; the maximum date counts whole (a document of that day is in).
class ArchivioEsportazioneDati
{
public:
    // The settings with the destination folder.
    struct Configurazione
    {
        RecordContabili::Impostazioni impostazioni;
        QString cartella;
    };

    explicit ArchivioEsportazioneDati(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The first row of Configurazione; nothing when the table is empty.
    std::optional<Configurazione> LeggiConfigurazione();
    // Writes every setting into the first row (added when the table is empty).
    // The activity number is stored as its digit ("" and "0" as 1).
    void SalvaConfigurazione(const Configurazione &c);
    // Writes only the destination folder.
    void SalvaCartella(const QString &cartella);

    // The four lines of the first items still to transfer (customers,
    // invoices, credit notes, collections), each ending in CR LF.
    QString Riepilogo(const RecordContabili::Impostazioni &imp);

    // " - Nr. <n> del <dd/mm/yyyy>" for every document not yet transferred up
    // to the date with a VAT line without VAT code, in date and number order.
    QStringList DocumentiSenzaSiglaIva(const QDate &massima);
    // " - <description> (<code>)" for every VAT code in use up to the date
    // without its code in the accounting program.
    QStringList SigleSenzaContabilita(const QDate &massima);

    // The rows of the transfer, in its order: invoices (or credit notes),
    // with their customer and VAT lines; collections; customers with the
    // person of lowest Tipo and the branch of lowest TipoSede (the first
    // stored among equals).
    std::vector<RecordContabili::Documento> Documenti(bool noteCredito, const QDate &massima);
    // Both kinds in one reading: the invoices into fatture, the credit notes
    // into note (a kind not wanted: nullptr), each as Documenti gives it.
    void Documenti(const QDate &massima, std::vector<RecordContabili::Documento> *fatture,
                   std::vector<RecordContabili::Documento> *note);
    std::vector<RecordContabili::Incasso> Incassi(const QDate &massima);
    std::vector<RecordContabili::Cliente> Clienti();

    // Marks as transferred the rows the same selections give (the caller
    // holds the write transaction in which it read them); the rows marked.
    int MarcaDocumenti(bool noteCredito, const QDate &massima);
    int MarcaIncassi(const QDate &massima);
    int MarcaClienti();

    // What the records of the kinds to transfer cannot hold (the lines of
    // RecordContabili::Eccedenze), for the message that refuses the start.
    QStringList Eccedenze(const RecordContabili::Impostazioni &imp, const QDate &massima);

    // The activity number as the window keeps it: "" and "0" become "1".
    static QString NormalizzaAttivita(const QString &attivita);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
