/*
 * Finds the supplier of a received e-invoice in the register or enters it there. LeggiFornitore
 * turns the XML block into values cut to length, and CreaFornitore writes them as a register entry
 * with its optional office and person rows. Callers are expected to try CercaFornitore first,
 * because CreaFornitore does not look for an existing entry.
 */
#include "invoicing/FornitoreReverse.h"

#include "common/Connessione.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "einvoice/LetturaXml.h"

namespace tg = tqGestioneTabelle;

namespace FornitoreReverse {

namespace {

QString tag(const QString &blocco, const char *nome)
{
    return LetturaXml::LeggiTagXml(blocco, QLatin1String(nome));
}

} // namespace

QString NomeFornitore(const QString &cCedentePrestatore)
{
    const QString denominazione = tag(cCedentePrestatore, "Denominazione");
    if (!denominazione.isEmpty())
        return denominazione;
    // The blank is added whatever the two tags hold, so a block with none of the three names gives
    // a single blank and not an empty text.
    return tag(cCedentePrestatore, "Cognome") + QLatin1Char(' ') + tag(cCedentePrestatore, "Nome");
}

DatiFornitore LeggiFornitore(const QString &cCedentePrestatore)
{
    const QString &b = cCedentePrestatore;
    DatiFornitore d;
    d.cIdPaese = tag(b, "IdPaese");
    d.cPartitaIva = tag(b, "IdCodice").left(11);
    d.cCodiceFiscale = tag(b, "CodiceFiscale").left(16);
    d.cRagioneSociale = NomeFornitore(b).left(60);
    // Built from the name already cut to 60 characters, so it depends on what is stored and not on
    // the full name of the invoice.
    d.cChiaveRicerca = tqGestioneStringhe::NormalizzaTesto(d.cRagioneSociale, true).left(40);
    d.cEmail = tag(b, "Email").left(100);
    d.cIndirizzo = tag(b, "Indirizzo").left(35);
    d.cCAP = tag(b, "CAP").left(5);
    d.cComune = tag(b, "Comune").left(40);
    d.cProvincia = tag(b, "Provincia").left(2);
    d.cTelefono = tag(b, "Telefono").left(12);
    d.cFax = tag(b, "Fax").left(12);
    d.cCognome = tag(b, "Cognome").left(24);
    d.cNome = tag(b, "Nome").left(20);
    return d;
}

qint32 CercaFornitore(tg::Connessione &c, const QString &cIdentificativo)
{
    if (cIdentificativo.isEmpty())
        return 0;
    const QVariant codice =
        c.Valore(QStringLiteral("SELECT Codice FROM Rubrica WHERE CodiceFiscale = ? OR PartitaIva = ? LIMIT 1"),
                 {cIdentificativo, cIdentificativo});
    // 0 can stand for "not found" because the codes given out by NuovoCodiceRubrica start at 1.
    return codice.isNull() ? 0 : qint32(codice.toLongLong());
}

qint32 NuovoCodiceRubrica(tg::Connessione &c)
{
    // With 41 as the highest code the result is 42; gaps left lower down are not filled. The
    // answer holds only while nobody else can write, so call it inside the write transaction that
    // uses it.
    const QVariant massimo = c.Valore(QStringLiteral("SELECT Codice FROM Rubrica ORDER BY Codice DESC LIMIT 1"));
    return massimo.isNull() ? 1 : qint32(massimo.toLongLong() + 1);
}

qint32 CreaFornitore(const std::shared_ptr<tg::Connessione> &c, const QString &cCedentePrestatore)
{
    const DatiFornitore d = LeggiFornitore(cCedentePrestatore);
    // The write lock is taken before the code is read: nobody else can add an
    // entry between the reading and the writing.
    tg::Transazione t(c);
    const qint32 codice = NuovoCodiceRubrica(*c);
    c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, CodiceFiscale, PartitaIva, IdPaese, RagioneSociale, "
                             "ChiaveRicerca, Email) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {codice, d.cCodiceFiscale, d.cPartitaIva, d.cIdPaese, d.cRagioneSociale, d.cChiaveRicerca, d.cEmail});
    // Must directly follow the insert into Rubrica: the inserts below would change the value. This
    // row id links office and person to the entry and is distinct from Codice, which is what the
    // caller gets.
    const qint64 id = c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    if (!d.cIndirizzo.isEmpty())
        c->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune, Provincia, "
                                 "Telefono, Fax) VALUES (?, 0, ?, ?, ?, ?, ?, ?)"),
                  {id, d.cIndirizzo, d.cCAP, d.cComune, d.cProvincia, d.cTelefono, d.cFax});
    if (!d.cCognome.isEmpty())
        c->Esegui(QStringLiteral("INSERT INTO RubricaPersone (IDRubrica, CodiceFiscale, Cognome, Nome, Sesso, "
                                 "ComuneNascita, ProvinciaNascita, Email, Telefono) VALUES (?, ?, ?, ?, '', '', '', "
                                 "'', '')"),
                  {id, d.cCodiceFiscale, d.cCognome, d.cNome});
    // An exception in one of the statements above skips this line, so the entry is not left
    // without its office or person.
    t.commit();
    return codice;
}

} // namespace FornitoreReverse
