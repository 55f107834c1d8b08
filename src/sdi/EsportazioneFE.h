#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// The export of the company's e-invoice files of one flow and a range of
// invoice dates into one zip archive. The files are those of the company's
// e-invoice journal (DiarioFlussiSDIDettagli with its packages); issued and
// integration files come from the folder of issued e-invoices, received ones
// from the folder of received e-invoices. Plain functions: they read the
// journal and the register on a named connection and throw Errore.
namespace EsportazioneFE {

enum class Flusso { Emesse, Ricevute, Integrazione };

// "Emesse", "Ricevute", "Integrazione".
QString ParolaFlusso(Flusso f);
// TipoFlusso of the packages of the flow: 1 towards SdI, 2 from SdI.
int TipoFlusso(Flusso f);

// "dd mmm yyyy" with the Italian short month ("01 mar 2024"), whatever the
// machine's language.
QString DataNome(const QDate &d);
// The archive's file name: the company's name, "_", the flow's word, "_dal_",
// the first date, "_al_", the last date and ".zip"; the characters that file
// names do not allow in the company's name become "_".
QString NomeArchivio(const QString &cDenominazione, Flusso f, const QDate &dal, const QDate &al);

// A journal row to export.
struct Riga
{
    QString nomeFileXml;
    QDate data;
    QString numero;
};

// The journal rows of the flow's packages whose invoice date lies in the
// range (both ends included), by date, then by number right-aligned (9
// before 10).
QList<Riga> Righe(const QString &cDb, Flusso f, const QDate &dal, const QDate &al);

// Whether the flow takes the file: issued, when no rejection is recorded for
// it and it is no integration document; integration, when it is an
// integration document without a rejection; received, always.
bool DaEsportare(const QString &cDb, Flusso f, const QString &cNomeFile);

// The same answer as DaEsportare for every file of an export, read from the
// register with one query per kind of mark instead of a few queries per file.
class FiltroFlusso
{
public:
    FiltroFlusso(const QString &cDb, Flusso f);
    bool DaEsportare(const QString &cNomeFile) const;

private:
    Flusso m_flusso;
    QSet<QString> m_scartate;             // files with an "NS" notice
    QSet<QString> m_integrazione;         // integration documents and self-invoices
    QSet<QString> m_integrazioneScartate; // integration documents with an "NS" notice
};

// What an export did.
struct Esito
{
    int fatture = 0;        // files written into the archive
    bool annullata = false; // the user stopped it: no archive was written
};

// Called before each row with its file name; false stops the export.
using Avanzamento = std::function<bool(const QString &cNomeFileXml)>;

// Writes the files of the rows that the flow takes, from cCartellaOrigine
// (ending in "/"), into the archive cArchivio. The archive is written under a
// temporary name beside it and takes its name only once complete, replacing
// an older archive of that name; a cancelled export, a failure, or an export
// in which no file passed the filter leaves no new archive and the older one
// as it was. A journal name that is not a plain file name, or a source file
// that is missing or is no regular file, ends the export with Errore naming
// it. The same file named twice is written once.
Esito Esporta(const QString &cDb, Flusso f, const QString &cCartellaOrigine, const QString &cArchivio,
              const QList<Riga> &righe, const Avanzamento &avanzamento = {});

} // namespace EsportazioneFE
