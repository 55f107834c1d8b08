/*
 * Deletes a customer with its dependent rows and then its attachment files. Elimina does the
 * database part in one transaction and collects the file paths there, but touches the disk only
 * after the commit, because a removed file cannot be rolled back. HaDocumentiEmessi serves callers
 * beforehand and Elimina again inside the transaction.
 */
#include "customers/EliminazioneRubrica.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"

#include <QDir>
#include <QFile>

namespace tg = tqGestioneTabelle;

const QString EliminazioneRubrica::MessaggioFatturePresenti =
    QStringLiteral("Operazione non consentita. Sono presenti fatture relative a tale cliente!\r\n"
                   "Ripetere l'operazione dopo aver eliminato le fatture associate.");

namespace {

// The attachment file of a catalogue row inside the customer's folder; empty
// when the stored name would lead elsewhere.
QString FileAllegato(const QString &cartella, const QString &nome, const QString &estensione)
{
    // Plain concatenation: the folder must end with its separator and the extension must carry its
    // own dot, as "dir/" + "doc" + ".pdf" gives "dir/doc.pdf".
    const QString file = nome + estensione;
    if (file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
        file == QLatin1String(".") || file == QLatin1String(".."))
        return QString();
    return cartella + file;
}

} // namespace

EliminazioneRubrica::EliminazioneRubrica(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

// A customer whose Codice is NULL gives nothing too, just like a missing one.
std::optional<qint64> EliminazioneRubrica::Codice(qint32 idRecord)
{
    const QVariant codice =
        m_connessione->Valore(QStringLiteral("SELECT Codice FROM Rubrica WHERE ID = ?"), {idRecord});
    if (codice.isNull())
        return std::nullopt;
    return codice.toLongLong();
}

bool EliminazioneRubrica::HaDocumentiEmessi(qint64 codice)
{
    return !m_connessione->Valore(QStringLiteral("SELECT 1 FROM FattureEmesse WHERE codRubrica = ? LIMIT 1"), {codice})
                .isNull();
}

// idRecord and codice must belong to the same customer, which is not checked here: the Id selects
// the Rubrica row, the code everything else.
QStringList EliminazioneRubrica::Elimina(qint32 idRecord, qint64 codice, const QString &cartellaAllegati)
{
    QStringList daRimuovere;
    {
        tg::Transazione t(m_connessione);
        // The throw leaves the block before the commit, so nothing has been deleted.
        if (HaDocumentiEmessi(codice))
            throw Errore(Rifiutata, MessaggioFatturePresenti, QStringLiteral("EliminazioneRubrica"));

        // The catalogue rows that go, read in the transaction that removes them.
        tg::Recordset allegati(m_connessione,
                               QStringLiteral("SELECT NomeFile, EstensioneFile FROM CatalogoAllegati "
                                              "WHERE codRubrica = ? AND IDFatturaElettronica = 0 ORDER BY ID"),
                               {codice}, tg::adOpenStatic, tg::adLockReadOnly);
        // A rejected name still adds an empty entry, which the removal loop skips.
        for (; !allegati.Eof(); allegati.MoveNext())
            daRimuovere << FileAllegato(cartellaAllegati, allegati[QStringLiteral("NomeFile")].Testo(),
                                        allegati[QStringLiteral("EstensioneFile")].Testo());

        m_connessione->Esegui(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {idRecord});
        m_connessione->Esegui(QStringLiteral("DELETE FROM Abbonamenti WHERE codRubrica = ?"), {codice});
        m_connessione->Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare WHERE codRubrica = ?"), {codice});
        // The pro-formas lose their lines with the charges above: they go too, not left as empty documents.
        m_connessione->Esegui(QStringLiteral("DELETE FROM FattureProFormaDettaglioIva WHERE IDFatturaProForma IN "
                                             "(SELECT ID FROM FattureProForma WHERE codRubrica = ?)"),
                              {codice});
        // Has to follow the VAT detail's delete, whose subquery finds its rows through these.
        m_connessione->Esegui(QStringLiteral("DELETE FROM FattureProForma WHERE codRubrica = ?"), {codice});
        m_connessione->Esegui(QStringLiteral("DELETE FROM Pratiche WHERE codRubrica = ?"), {codice});
        // Same condition as the SELECT above, so the files collected are those of the rows
        // deleted; rows tied to an e-invoice stay.
        m_connessione->Esegui(
            QStringLiteral("DELETE FROM CatalogoAllegati WHERE codRubrica = ? AND IDFatturaElettronica = 0"), {codice});
        t.commit();
    }

    // The rows are gone for good: now their files.
    QStringList rimossi;
    for (const QString &file : std::as_const(daRimuovere))
        if (!file.isEmpty() && QFile::remove(file))
            rimossi << file;
    // rmdir fails on a folder that still holds something, so files left behind keep it. It is not
    // tried when the catalogue had no rows for this customer.
    if (!daRimuovere.isEmpty())
        QDir().rmdir(cartellaAllegati);
    return rimossi;
}
