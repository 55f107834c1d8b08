/*
 * Writes the register of issued e-invoices and keeps it in step with the files on disk.
 * RiservaProgressivo takes a number in the catalogue; SalvaNuova then stores the row, the
 * attachments and the e-invoice file, which the caller's function writes. Database and folder
 * cannot be committed together, so the file is marked, written and named by the row before the
 * commit, and every failure path deletes what was copied. RiordinaCartella later compares folder
 * and register under the same database's lock, and uses the marks to tell a leftover of a killed
 * run from a file of the user.
 */
#include "sdi/ArchivioRegistroFE.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/IstruzioniPreparate.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "sdi/FileCartelleFE.h"
#include "sdi/NotificheSdi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace tg = tqGestioneTabelle;

namespace {

const QString ListaCompressione =
    QStringLiteral("-BZ2-GZ-TAR-ZIP-PIF-JAR-RAR-ACE-ARJ-ARC-CAB-HQX-ISO-CSO-LHA-MDF-SIT-ZOO-TOAST-SITX-ZIM-");

// An attachment is at most what the exchange system takes in one file.
constexpr qint64 LimiteAllegato = 5 * 1024 * 1024;

// The value of a base-36 progressive, -1 when it is none.
qint64 Valore36(const QString &cProgressivo)
{
    // Leading zeros do not count: "0000Z" gives 35 and "00010" gives 36. An empty text, or one
    // with a character outside base 36, fails the conversion and gives -1, which keeps the loop of
    // RiservaProgressivo from starting.
    bool ok = false;
    const qint64 n = cProgressivo.toLongLong(&ok, 36);
    return ok ? n : -1;
}

} // namespace

ArchivioRegistroFE::ArchivioRegistroFE(std::shared_ptr<tg::Connessione> azienda,
                                       std::shared_ptr<tg::Connessione> catalogo)
    : m_azienda(std::move(azienda)), m_catalogo(std::move(catalogo))
{
}

QString ArchivioRegistroFE::NomeFile(const QString &cCodiceFiscaleAzienda, const QString &cProgressivo)
{
    return QStringLiteral("IT") + cCodiceFiscaleAzienda + QLatin1Char('_') + cProgressivo + QStringLiteral(".xml");
}

QString ArchivioRegistroFE::RiservaProgressivo(const QString &cProgressivo)
{
    tg::Transazione t(m_catalogo);
    // The first turn tries the text exactly as given; after that p and n advance together, p being
    // rebuilt from n. The last value tried is 60,466,175 ("ZZZZZ"); past it, or with an unreadable
    // start, the loop ends and the error below is thrown with nothing inserted.
    QString p = cProgressivo;
    // Five base-36 characters: 60,466,176 values, so a free one is always near.
    for (qint64 n = Valore36(p); n >= 0 && n < 60466176; p = mFatturaElettronica::ProgressivoDaNumero(++n)) {
        const bool inCatalogo =
            m_catalogo->Valore(QStringLiteral("SELECT COUNT(*) FROM DatiGenerali WHERE IdentificativoInvio = ?"), {p})
                .toLongLong() > 0;
        const bool inRegistro =
            m_azienda
                ->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureElettroniche WHERE ProgressivoInvio = ?"), {p})
                .toLongLong() > 0;
        if (!inCatalogo && !inRegistro) {
            // This row is the reservation itself: a later call finds it even if no invoice uses
            // the number yet. It is committed on its own, so a SalvaNuova that fails afterwards
            // does not give the number back.
            m_catalogo->Esegui(QStringLiteral("INSERT INTO DatiGenerali (IdentificativoInvio) VALUES (?)"), {p});
            t.commit();
            return p;
        }
    }
    throw Errore(5, QStringLiteral("Progressivo di invio non valido: %1").arg(cProgressivo));
}

ArchivioRegistroFE::Riordino ArchivioRegistroFE::RiordinaCartella(const QString &cCartellaFatturePA,
                                                                  const QString &cCodiceFiscaleAzienda)
{
    Riordino r;
    const QString cartella =
        cCartellaFatturePA.endsWith(QLatin1Char('/')) ? cCartellaFatturePA : cCartellaFatturePA + QLatin1Char('/');
    // The empty name is tested apart because the added slash would turn it into "/", an existing
    // folder, and the clean-up would run on the root.
    if (cCartellaFatturePA.isEmpty() || !QFileInfo(cartella).isDir())
        return r;
    const QString cf = cCodiceFiscaleAzienda.trimmed();
    // The name is compared in upper case and as a whole: with tax code ABC, "ITABC_0001Z.xml"
    // matches, while "ITABC_0001Z.xml.p7m" does not and is left alone. With no tax code the
    // pattern is not used, and only temporary copies are removed.
    const QRegularExpression nomeFattura(
        QStringLiteral("^IT%1_[0-9A-Z]{5}\\.XML$").arg(QRegularExpression::escape(cf.toUpper())));

    // No other writer is half way while the lock is held.
    tg::Transazione t(m_azienda);
    // Read after the lock is taken, so the names include each save already committed. They are
    // kept in upper case because the files may bear the same name in another letter case.
    QSet<QString> registrati;
    {
        tg::Cursore q(*m_azienda, QStringLiteral("SELECT NomeFile FROM FattureElettroniche "
                                                 "WHERE IFNULL(NomeFile, '') <> ''"));
        while (q.Avanti())
            registrati.insert(q.Testo(0).trimmed().toUpper());
    }
    // The list is complete before the loop starts, so removing and moving files does not disturb
    // it. Hidden files are asked for because the temporary copies are hidden.
    const QFileInfoList voci =
        QDir(cartella).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &voce : voci) {
        if (!voce.isFile())
            continue;
        const QString nome = voce.fileName();
        if (FileCartelleFE::CopiaTemporanea(nome)) {
            if (QFile::remove(cartella + nome))
                r.copie << nome;
        } else if (!cf.isEmpty() && nomeFattura.match(nome.toUpper()).hasMatch() &&
                   !registrati.contains(nome.toUpper())) {
            // Only a writer's own file goes; what the user brought is put aside.
            if (!ScrittureInCorso::Segnato(cartella + nome))
                r.estranei.push_back(ScrittureInCorso::Sposta(cartella + nome));
            else if (QFile::remove(cartella + nome))
                r.orfani << nome;
        }
    }
    // After the loop, which still needs the marks to decide, and before the commit, which releases
    // the lock: later, this could wipe the mark another writer has just set.
    ScrittureInCorso::TogliSegni(cartella);
    t.commit();
    return r;
}

std::pair<QString, QString> ArchivioRegistroFE::CompressioneFormato(const QString &cEstensione)
{
    const QString normale = tqGestioneStringhe::NormalizzaTesto(cEstensione, true);
    // The empty text is tested first because contains() is true for it, and an attachment without
    // extension would be filed as compressed.
    if (!normale.isEmpty() && ListaCompressione.contains(normale))
        return {normale, QString()};
    return {QString(), normale};
}

qint32 ArchivioRegistroFE::SalvaNuova(const NuovaFattura &f, const QString &cCartellaAllegati, const QDateTime &adesso,
                                      const ScritturaFile &scrivi)
{
    // Every name is checked before anything is written.
    for (const Allegato &a : f.allegati)
        if (const QString rifiuto = FileCartelleFE::VerificaNomeAllegato(a.cNomeFile + a.cEstensione);
            !rifiuto.isEmpty())
            throw Errore(52, rifiuto);

    // Declared outside the try because the handler needs them to know which files to take away.
    QStringList copiati;
    bool lCartellaNuova = false;
    QString cFileFattura;
    qint32 id = 0;
    try {
        tg::Transazione t(m_azienda);
        // A refused save leaves its row with an empty NomeFile, so the next save of the same
        // invoice finds it here and keeps its ID. With several such rows the lowest ID is used.
        const QVariant esistente =
            m_azienda->Valore(QStringLiteral("SELECT ID FROM FattureElettroniche WHERE COALESCE(NomeFile, '') = '' "
                                             "AND IDFatturaEmessa = ? ORDER BY ID LIMIT 1"),
                              {f.nIDFatturaEmessa});
        id = esistente.isNull() ? 0 : qint32(esistente.toLongLong());
        if (id == 0) {
            m_azienda->Esegui(QStringLiteral("INSERT INTO FattureElettroniche (IDFatturaEmessa) VALUES (?)"),
                              {f.nIDFatturaEmessa});
            // Must follow the insert on the same connection: SQLite keeps this value per
            // connection, and another insert would replace it.
            id = qint32(m_azienda->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
        }

        // Country and code of the transmitter change together, so that the company's country is
        // not paired with another's code. NuovaPA is set for a six-character recipient code when
        // the company data are present; AvvisiFE reads it to expect the signed ".p7m" name.
        const bool conTrasmittente = !f.cTxCodice.isEmpty();
        const QString ipa = f.cIpaDestinatario;
        m_azienda->Esegui(
            QStringLiteral("UPDATE FattureElettroniche SET IDFatturaEmessa = ?, NomeFile = ?, TipoDocumento = ?, "
                           "ProgressivoInvio = ?, TxIdPaese = ?, TxCodice = ?, IpaDestinatario = ?, NuovaPA = ?, "
                           "Pec = ?, CodRubrica = ?, NumeroDocumento = ?, CodaDocumento = ?, DataDocumento = ?, "
                           "Importo = ?, DataCreazione = ?, DaInviare = ? WHERE ID = ?"),
            {f.nIDFatturaEmessa, NomeFile(f.cCodiceFiscaleAzienda, f.cProgressivoInvio), f.nTipoDocumento,
             f.cProgressivoInvio, conTrasmittente ? f.cTxIdPaese : f.cIdPaeseAzienda,
             conTrasmittente ? f.cTxCodice : f.cCodiceFiscaleAzienda, ipa, f.lDatiAziendaPresenti && ipa.size() == 6,
             f.cPec, f.nCodRubrica, f.nNumeroDocumento, f.cCodaDocumento,
             f.dDataDocumento.isValid() ? QVariant(f.dDataDocumento.toString(Qt::ISODate)) : QVariant(),
             f.nImporto.grezzo(), adesso.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), f.lDaInviare, id});

        if (!f.allegati.empty()) {
            // Must be asked before mkpath, after which the folder exists in either case and
            // RimuoviCopie could not tell whether the save made it.
            lCartellaNuova = !QFileInfo::exists(cCartellaAllegati);
            if (!QDir().mkpath(cCartellaAllegati))
                throw Errore(76, QStringLiteral("Impossibile creare la cartella %1").arg(cCartellaAllegati));
            SalvaAllegati(f, id, cCartellaAllegati, adesso, copiati);
        }

        // The file first: the row names it only once it is in place.
        cFileFattura = scrivi(id);
        if (cFileFattura.isEmpty()) {
            // Refused: the row stays without a file, for the next save to take up.
            m_azienda->Esegui(QStringLiteral("UPDATE FattureElettroniche SET NomeFile='', NomeFileZip='', "
                                             "DaInviare=0, Zippato=0 WHERE ID=?"),
                              {id});
            m_azienda->Esegui(QStringLiteral("DELETE FROM CatalogoAllegati WHERE IDFatturaElettronica=?"), {id});
            m_azienda->Esegui(QStringLiteral("DELETE FROM Notifiche WHERE IDFatturaElettronica=?"), {id});
            // The refused row is committed before the copies are removed; if the commit throws,
            // the handler below removes them instead.
            t.commit();
            RimuoviCopie(copiati, cCartellaAllegati, lCartellaNuova);
            return id;
        }
        // A run killed before this commit leaves a marked file that no row names, which
        // RiordinaCartella removes; one killed just after it leaves a file the register names,
        // which stays.
        t.commit();
    } catch (...) {
        // Nothing of a failed save stays behind: its rows are rolled back, its files removed.
        if (!cFileFattura.isEmpty()) {
            // The transaction object is already destroyed here, so the rows are undone before the
            // files go. When scrivi itself threw, the path is still empty and this step is
            // skipped.
            QFile::remove(cFileFattura);
            ScrittureInCorso::Annulla(cFileFattura);
        }
        RimuoviCopie(copiati, cCartellaAllegati, lCartellaNuova);
        throw;
    }
    // The row names the file: its mark is of no more use.
    ScrittureInCorso::Togli(cFileFattura);
    return id;
}

void ArchivioRegistroFE::SalvaAllegati(const NuovaFattura &f, qint32 id, const QString &cCartellaAllegati,
                                       const QDateTime &adesso, QStringList &copiati)
{
    const QString data = adesso.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (const Allegato &a : f.allegati) {
        const auto [compressione, formato] = CompressioneFormato(a.cEstensione);
        m_azienda->Esegui(
            QStringLiteral("INSERT INTO CatalogoAllegati (NomeFile, Note, codRubrica, EstensioneFile, "
                           "DataSistema, IDFatturaElettronica, Compressione, Formato, Descrizione) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {a.cNomeFile, a.cNote, f.nCodRubrica, a.cEstensione, data, id, compressione, formato, a.cDescrizione});
        const QString nome = a.cNomeFile + a.cEstensione;
        QString motivo;
        // The row above is inserted before the copy is tried; a copy that fails, for instance
        // above the 5,242,880 byte limit, throws and the caller's transaction undoes it.
        if (!FileCartelleFE::CopiaAllegato(a.cOrigine, cCartellaAllegati, nome, LimiteAllegato, &motivo))
            throw Errore(75, QStringLiteral("Impossibile copiare il file %1 (%2)").arg(a.cOrigine, motivo));
        // Listed only once copied: RimuoviCopie deletes by name, and a name listed earlier could
        // be that of a file already in the customer's folder.
        copiati << nome;
    }
}

void ArchivioRegistroFE::RimuoviCopie(const QStringList &copiati, const QString &cCartellaAllegati, bool lCartellaNuova)
{
    // The copies were made in that folder, which is no link: only they go.
    for (const QString &nome : copiati)
        QFile::remove(QDir(cCartellaAllegati).filePath(nome));
    // A folder made for the save goes with them (only when empty).
    if (lCartellaNuova)
        QDir().rmdir(cCartellaAllegati);
}
