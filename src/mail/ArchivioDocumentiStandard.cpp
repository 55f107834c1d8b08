/*
 * Keeps the RTF files of the standard documents in step with their catalogue rows. Salva and
 * Elimina share one pattern: a PassoFile, then a transaction, the SQL, the file step, the commit
 * and last the confirmation, so an exception on the way leaves the PassoFile to put the file back.
 * ControllaTitolo returns a message instead of throwing and touches nothing; Salva repeats only
 * its test for an existing file. File paths are built from the normalized title, never from the
 * title as typed.
 */
#include "mail/ArchivioDocumentiStandard.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tg = tqGestioneTabelle;

namespace DocumentiStandard {

namespace {

// Our own failures of a file step.
constexpr int ErroreFile = 75;

// A file step undone unless confirmed: the new file removed, or the renamed
// (or set aside) file put back.
class PassoFile
{
public:
    // Runs during unwinding too, so a failed undo is not reported: the results of remove and
    // rename are dropped.
    ~PassoFile()
    {
        if (m_confermato)
            return;
        if (!m_creato.isEmpty())
            QFile::remove(m_creato);
        if (!m_da.isEmpty())
            QFile::rename(m_a, m_da);
    }
    void Creato(const QString &percorso) { m_creato = percorso; }
    void Spostato(const QString &da, const QString &a)
    {
        m_da = da;
        m_a = a;
    }
    void Conferma() { m_confermato = true; }

private:
    QString m_creato, m_da, m_a;
    bool m_confermato = false;
};

} // namespace

QString NomeFile(const QString &cTitolo)
{
    return tqGestioneStringhe::NormalizzaTesto(cTitolo, true);
}

QByteArray Scheletro(const QString &cIntestazione)
{
    const QByteArray crlf = "\r\n";
    // toLatin1 turns characters outside Latin-1 into question marks.
    return "{\\rtf\\ansi" + crlf + "{\\header \\qc {" + cIntestazione.trimmed().toLatin1() + "}\\par}" + crlf +
           "{\\footer \\qc {}}" + crlf +
           "[@INIZIODOCUMENTO]\\par \\par Inserire qui il testo del documento. La prima e l'ultima riga non devono "
           "essere cancellate o modificate. \\par \\par [@FINEDOCUMENTO]" +
           crlf + "}" + crlf;
}

void CreaDocumentoVuoto(const QString &cPercorso, const QString &cIntestazione)
{
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves a file already there as it was.
    QSaveFile f(cPercorso);
    const QByteArray dati = Scheletro(cIntestazione);
    if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size() || !f.commit())
        throw Errore(ErroreFile, MessaggioFileNonCreato + cPercorso);
}

QString ControllaTitolo(const QString &cTitolo, const QString &cNomeMemorizzato, const QString &cCartella)
{
    const QString nome = NomeFile(cTitolo);
    // Normalized names are compared, so retitling "Lettera 2" as "LETTERA 2" keeps LETTERA2 and
    // does not clash with the document's own file.
    if (nome != cNomeMemorizzato && QFileInfo::exists(cCartella + nome + QStringLiteral(".rtf")))
        return MessaggioFileEsistente;
    if (nome.size() < 2)
        return MessaggioLunghezzaMinima;
    if (nome == QLatin1String("TEMPORANEO") || nome == QLatin1String("ELABORATO"))
        return MessaggioNomeRiservato;
    return QString();
}

Archivio::Archivio(std::shared_ptr<tg::Connessione> catalogo, QString cartella)
    : m_c(std::move(catalogo)), m_cartella(std::move(cartella))
{
}

int Archivio::ProssimoNumero() const
{
    // MAX over an empty table yields one NULL row, hence the test. Gaps are not refilled: 1, 2 and
    // 5 give 6.
    const QVariant massimo = m_c->Valore(QStringLiteral("SELECT MAX(NumeroOrdine) FROM CatalogoDocumenti"));
    return massimo.isNull() ? 1 : massimo.toInt() + 1;
}

std::optional<qint32> Archivio::AltroConNumero(int nNumero, qint32 nID) const
{
    const QVariant id = m_c->Valore(
        QStringLiteral("SELECT ID FROM CatalogoDocumenti WHERE NumeroOrdine = ? AND ID <> ? ORDER BY ID LIMIT 1"),
        {nNumero, nID});
    if (id.isNull())
        return std::nullopt;
    return qint32(id.toLongLong());
}

std::optional<Documento> Archivio::Leggi(qint32 nID) const
{
    tg::Recordset rs(m_c, QStringLiteral("SELECT * FROM CatalogoDocumenti WHERE ID = ?"), {nID});
    if (rs.Eof())
        return std::nullopt;
    return Documento{nID, int(rs[QStringLiteral("NumeroOrdine")].Intero()), rs[QStringLiteral("NomeFile")].Testo(),
                     rs[QStringLiteral("Note")].Testo()};
}

QString Archivio::Percorso(const QString &cTitolo) const
{
    return m_cartella + NomeFile(cTitolo) + QStringLiteral(".rtf");
}

qint32 Archivio::Salva(const Documento &d, const QString &cNomeMemorizzato)
{
    // Another PC may have made a file of that name since the card was checked.
    if (NomeFile(d.cTitolo) != cNomeMemorizzato && QFileInfo::exists(Percorso(d.cTitolo)))
        throw Errore(ErroreFile, MessaggioFileEsistente);
    // Declared before the transaction, so destroyed after it: on an exception the transaction ends
    // first, then the file step is undone.
    PassoFile passo;
    tg::Transazione t(m_c);
    qint32 id = d.nID;
    if (id == 0) {
        m_c->Esegui(QStringLiteral("INSERT INTO CatalogoDocumenti (NumeroOrdine, NomeFile, Note) VALUES (?, ?, ?)"),
                    {d.nNumero, d.cTitolo, d.cNote});
        // last_insert_rowid belongs to the connection, so it is read before another insert can
        // change it.
        id = qint32(m_c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
    } else {
        m_c->Esegui(
            QStringLiteral("UPDATE CatalogoDocumenti SET NumeroOrdine = ?, NomeFile = ?, Note = ? WHERE ID = ?"),
            {d.nNumero, d.cTitolo, d.cNote, id});
    }
    const QString file = Percorso(d.cTitolo);
    // When the name is unchanged and its file is there, no file step is needed and only the row is
    // written.
    if (!QFileInfo::exists(file)) {
        if (d.nID == 0) {
            CreaDocumentoVuoto(file);
            passo.Creato(file);
        } else {
            const QString vecchio = m_cartella + cNomeMemorizzato + QStringLiteral(".rtf");
            if (!QFile::rename(vecchio, file))
                throw Errore(ErroreFile, MessaggioFileNonRinominato + vecchio);
            passo.Spostato(vecchio, file);
        }
    }
    // Confirming comes after the commit: if the commit throws, the new or renamed file is still
    // undone.
    t.commit();
    passo.Conferma();
    return id;
}

void Archivio::Elimina(qint32 nID)
{
    // Read before the DELETE, because the title that leads to the file is in the row.
    const std::optional<Documento> d = Leggi(nID);
    PassoFile passo;
    tg::Transazione t(m_c);
    m_c->Esegui(QStringLiteral("DELETE FROM CatalogoDocumenti WHERE ID = ?"), {nID});
    QString daTogliere;
    if (d) {
        // The file is set aside until the row is gone for good.
        const QString file = Percorso(d->cTitolo);
        if (QFileInfo::exists(file)) {
            daTogliere = file + QStringLiteral(".eliminato");
            // QFile::rename does not overwrite, so a leftover from an earlier deletion must go
            // first or the rename would fail.
            QFile::remove(daTogliere);
            if (!QFile::rename(file, daTogliere))
                throw Errore(ErroreFile, MessaggioFileNonEliminato + file);
            passo.Spostato(file, daTogliere);
        }
    }
    t.commit();
    passo.Conferma();
    // Past the commit nothing is undone; if this removal fails, the set-aside file stays until a
    // document of the same file name is deleted.
    if (!daTogliere.isEmpty())
        QFile::remove(daTogliere);
}

} // namespace DocumentiStandard
